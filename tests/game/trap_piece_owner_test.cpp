/*
 * Checks which owner LiveTrapPieceOwner names while owners register and leave. A registration
 * lasts as long as the token it returned, so the tests end one by destroying its token. A run
 * comes before the attract mode in whatever order they registered, and within one rank the latest
 * wins.
 */
#include "game/trap_piece_owner.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace vf {
namespace {

// Only its address matters here, so the methods do nothing.
class FakeOwner : public ITrapPieceOwner {
public:
    engine::GameObject* SpawnTrapPiece(engine::GameObject*, TrapPieceEnum) override { return nullptr; }
    void DestroyTrapPiece(const std::vector<engine::GameObject*>*) override {}
    bool PlaysTrapSounds() const override { return false; }
};

struct LiveOwnerCase {
    std::string name;
    bool runFirst;         // the run registers before the attract mode
    bool runGone;          // the run's token goes before asking
    bool attractGone;      // the attract mode's token goes before asking
    const char* expected;  // "run", "attract" or "none"
};

void PrintTo(const LiveOwnerCase& c, std::ostream* os) {
    *os << c.name;
}

class LiveTrapPieceOwnerTest : public ::testing::TestWithParam<LiveOwnerCase> {};

TEST_P(LiveTrapPieceOwnerTest, RunIsAskedFirstAndAnOwnerWhoseTokenWentIsGone) {
    const LiveOwnerCase& c = GetParam();
    FakeOwner run, attract;
    // Optional, so that a token can be dropped halfway. Declared after the owners, the tokens are
    // destroyed before them, and no registration outlives its owner.
    std::optional<engine::Connection> runToken, attractToken;
    if (c.runFirst) runToken = RegisterTrapPieceOwner(run, TrapPieceOwnerRank::Run);
    // Registers between the two places where the run may, which gives both orders from one body.
    attractToken = RegisterTrapPieceOwner(attract, TrapPieceOwnerRank::AttractMode);
    if (!c.runFirst) runToken = RegisterTrapPieceOwner(run, TrapPieceOwnerRank::Run);
    if (c.runGone) runToken.reset();
    if (c.attractGone) attractToken.reset();

    const ITrapPieceOwner* live = LiveTrapPieceOwner();
    // Turned into a word so that a failure prints a name instead of an address.
    const std::string got = live == &run ? "run" : live == &attract ? "attract" : "none";
    EXPECT_EQ(got, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Owners, LiveTrapPieceOwnerTest,
                         ::testing::Values(LiveOwnerCase{"RunRegisteredFirst", true, false, false, "run"},
                                           LiveOwnerCase{"RunRegisteredLast", false, false, false, "run"},
                                           LiveOwnerCase{"RunGone", true, true, false, "attract"},
                                           LiveOwnerCase{"AttractGone", false, false, true, "run"},
                                           LiveOwnerCase{"BothGone", true, true, true, "none"}),
                         test::CaseName{});

TEST(LiveTrapPieceOwner, LatestOwnerOfARankWinsAndAnOlderTokenLeavesItInPlace) {
    FakeOwner older, newer;
    std::optional<engine::Connection> olderToken =
        RegisterTrapPieceOwner(older, TrapPieceOwnerRank::AttractMode);
    const engine::Connection newerToken = RegisterTrapPieceOwner(newer, TrapPieceOwnerRank::AttractMode);
    EXPECT_EQ(LiveTrapPieceOwner(), &newer);
    // Dropping the older token may end only its own registration. If it emptied the whole rank,
    // the newer owner would be lost here.
    olderToken.reset();
    EXPECT_EQ(LiveTrapPieceOwner(), &newer);
}

}  // namespace
}  // namespace vf
