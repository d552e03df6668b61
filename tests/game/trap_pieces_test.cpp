/*
 * Runs single trap pieces in small frames and compares the game time their movements take with the
 * expected timing. A test makes a piece from its template, calls Spawn to place and start it, then
 * steps until a field or position shows the next phase. No run controller is needed for movement;
 * the tests that count sounds make one first, since the pieces are silent without it.
 */
#include <cmath>

#include "engine/animator.h"
#include "engine/sprite_renderer.h"
#include "game/game_trap_piece_arrow_launcher.h"
#include "game/game_trap_piece_spear.h"
#include "game/game_trap_piece_spine_blade_rail.h"
#include "shaft_fixture.h"
#include "support/case_name.h"

using engine::GameObject;
using vf::GameTrapPieceArrowLauncher;
using vf::GameTrapPieceSpear;
using vf::GameTrapPieceSpineBladeRail;

namespace {

constexpr double kDt = 1.0 / 120.0;
// A change is seen only at the end of a frame, and each phase may round up to a whole one, so
// times may be off by two and a half frames, about 0.021 s.
constexpr double kFrameSlack = 2.5 * kDt;

class TrapPieces : public shaft_test::ShaftFixture {
protected:
    template <class T>
    T* Piece(const char* path) {
        return Make(path)->GetComponent<T>();
    }
};

// One full cycle: 0.1 s out over 300 pixels, 0.5 s held, 0.1 s back, then 1.75 s of waiting. The
// == comparisons need the anchor to stop exactly on 0 and -300; if it overshot, StepUntil would
// give -1.
TEST_F(TrapPieces, SpearOfLength375ThrustsHoldsPullsBackAndWaits) {
    auto* spear = Piece<GameTrapPieceSpear>("Traps/Spear");
    spear->Spawn({-540, -200, 0}, 375, 1, 0);
    GameObject* anchor = spear->m_SpearAnchor;
    EXPECT_FLOAT_EQ(anchor->localPosition().x, -300);

    const double out = StepUntil([&] { return anchor->localPosition().x == 0; }, kDt, 2);
    EXPECT_NEAR(out, 0.1, kFrameSlack);
    const double back = StepUntil([&] { return anchor->localPosition().x == -300; }, kDt, 2);
    EXPECT_NEAR(back, 0.6, kFrameSlack);  // 0.5 s held out, 0.1 s moving
    const double again = StepUntil([&] { return anchor->localPosition().x > -300; }, kDt, 3);
    EXPECT_NEAR(again, 1.75, kFrameSlack);
}

TEST_F(TrapPieces, SpearDelayPostponesTheFirstThrust) {
    auto* spear = Piece<GameTrapPieceSpear>("Traps/Spear");
    spear->Spawn({540, -200, 0}, 375, -1, 0.5f);
    GameObject* anchor = spear->m_SpearAnchor;
    // The anchor's local x runs from -300 to 0 for a spear facing either way, so the first value
    // above -300 marks the start of the thrust.
    const double moving = StepUntil([&] { return anchor->localPosition().x > -300; }, kDt, 2);
    EXPECT_NEAR(moving, 0.5, kFrameSlack);
}

TEST_F(TrapPieces, SpearIsSizedFromItsLength) {
    auto* spear = Piece<GameTrapPieceSpear>("Traps/Spear");
    spear->Spawn({-540, -100, 0}, 400, 1, 0);
    // The hidden distance is 75 less than the length: 400 gives 325, as 375 gives 300 in the
    // timing test.
    EXPECT_FLOAT_EQ(spear->m_HideLength, 325);
    EXPECT_FLOAT_EQ(spear->m_Spear->size().x, 400 - spear->m_BladeLenght);
    EXPECT_FLOAT_EQ(spear->m_Trigger->size().x, 400);
    // A box 400 wide centred at 200 covers the spear from its base at 0 to its tip at 400.
    EXPECT_FLOAT_EQ(spear->m_Trigger->offset().x, 200);
    EXPECT_EQ(spear->m_Shadow->size(), spear->m_Spear->size());
}

TEST_F(TrapPieces, MirroredSpearThrustsTowardMinusXWithTheSameShadowOffset) {
    auto* right = Piece<GameTrapPieceSpear>("Traps/Spear");
    auto* left = Piece<GameTrapPieceSpear>("Traps/Spear");
    right->Spawn({-540, 0, 0}, 375, 1, 0);
    left->Spawn({540, 0, 0}, 375, -1, 0);
    // Waiting for the left spear is enough: both have the same length and delay, so the right one
    // is out in the same frame.
    StepUntil([&] { return left->m_SpearAnchor->localPosition().x == 0; }, kDt, 1);

    // Measured in world space, because mirroring the piece would also flip a shadow offset that
    // was left as it is.
    const auto shadowOffset = [](GameTrapPieceSpear* s) {
        return s->m_Shadow->gameObject().WorldPosition() - s->m_Spear->gameObject().WorldPosition();
    };
    GameObject* head = left->m_SpearAnchor->FindChild(GameTrapPieceSpear::kHeadNodeName);
    EXPECT_NEAR(head->WorldPosition().x, 540 - (375 - left->m_BladeLenght), 1e-3);
    EXPECT_NEAR(shadowOffset(left).x, shadowOffset(right).x, 1e-3);
    EXPECT_NEAR(shadowOffset(left).y, shadowOffset(right).y, 1e-3);
}

TEST_F(TrapPieces, RailBladeReachesTheEndAfterHalfASecondThenRunsASecondEachWay) {
    auto* rail = Piece<GameTrapPieceSpineBladeRail>("Traps/SpinBladeRail");
    rail->Spawn({-200, -100, 0}, {200, -100, 0}, 1, 0.5f);
    GameObject* blade = rail->m_BladeTransform;
    // The direction turns in the very frame the blade arrives, with the blade set exactly on the
    // end, so its position can be checked right after.
    const double end = StepUntil([&] { return rail->m_Direction < 0; }, kDt, 2);
    EXPECT_NEAR(end, 0.5, kFrameSlack);
    EXPECT_FLOAT_EQ(blade->localPosition().x, 200);
    const double start = StepUntil([&] { return rail->m_Direction > 0; }, kDt, 2);
    EXPECT_NEAR(start, 1.0, kFrameSlack);
    EXPECT_FLOAT_EQ(blade->localPosition().x, -200);
    EXPECT_NEAR(StepUntil([&] { return rail->m_Direction < 0; }, kDt, 2), 1.0, kFrameSlack);
}

// The second end's y of -400 is ignored. The object sits at the middle x, (-300 + 100) / 2 = -100,
// and the ends become 200 to either side of it.
TEST_F(TrapPieces, RailIsHorizontalAtTheHeightOfItsFirstEnd) {
    auto* rail = Piece<GameTrapPieceSpineBladeRail>("Traps/SpinBladeRail");
    rail->Spawn({-300, -100, 0}, {100, -400, 0}, -1, 0.5f);
    EXPECT_EQ(rail->gameObject().localPosition(), (engine::Vec3{-100, -100, 0}));
    EXPECT_EQ(rail->m_StartPos, (engine::Vec3{-200, 0, 0}));
    EXPECT_EQ(rail->m_EndPos, (engine::Vec3{200, 0, 0}));
    EXPECT_FLOAT_EQ(rail->m_RailTransform->size().x, 400);
    EXPECT_FLOAT_EQ(rail->m_LerpPerSec, 1);
    // The blade starts in the middle, half a second from either end, so after 0.05 s it is on its
    // way and has not turned yet.
    Step(0.05);  // first run toward the start
    EXPECT_LT(rail->m_BladeTransform->localPosition().x, 0);
    EXPECT_FLOAT_EQ(rail->m_BladeTransform->localPosition().y, 0);
}

TEST_F(TrapPieces, LauncherWithDelay0AnimatesInItsFirstStepAndShootsAfterASecond) {
    // The release is recognised by its sound, which needs a live run.
    MakeRun();
    auto* launcher = Piece<GameTrapPieceArrowLauncher>("Traps/ArrowLauncher");
    launcher->Spawn(-300, 1, 0);
    GameObject* arrow = launcher->m_Arrow;
    Step(kDt);
    EXPECT_EQ(launcher->m_LauncherAnimator->currentState(), GameTrapPieceArrowLauncher::valLauncherAnimation);
    EXPECT_TRUE(launcher->m_IsShooting);

    const double released = StepUntil([&] { return launcher->m_AudioSource->playCount() == 1; }, kDt, 2);
    // The step above already used one frame of the second.
    EXPECT_NEAR(released, 1.0 - kDt, kFrameSlack);
    EXPECT_FLOAT_EQ(arrow->localPosition().x, -640);
    // 1280 pixels at 1000 px/s, then the arrow is put back and the next launch starts.
    const double across = StepUntil([&] { return launcher->m_Delay > 0; }, kDt, 3);
    EXPECT_NEAR(across, 1.28, kFrameSlack);
    EXPECT_FLOAT_EQ(arrow->localPosition().x, -640);
    EXPECT_FALSE(launcher->m_IsShooting);
    EXPECT_EQ(launcher->m_LauncherAnimator->currentState(), GameTrapPieceArrowLauncher::valLauncherAnimation);
}

TEST_F(TrapPieces, ReusedLauncherAnimatesBeforeItsFirstShot) {
    auto* launcher = Piece<GameTrapPieceArrowLauncher>("Traps/ArrowLauncher");
    launcher->Spawn(0, 1, 0);
    StepUntil([&] { return launcher->m_IsShooting; }, kDt, 2);
    // Leaves the launcher with its shooting flag set and its animation unfinished, which the next
    // Spawn has to clear.
    launcher->gameObject().SetActive(false);  // returned mid-launch
    StepFrames(150, kDt);                     // the launch animation ends meanwhile
    launcher->Spawn(0, -1, 0.5f);
    Step(kDt);
    // A flag kept from the earlier use would show here, long before the new delay of 0.5 s is
    // over.
    EXPECT_FALSE(launcher->m_IsShooting);
    StepUntil([&] { return launcher->m_IsShooting; }, kDt, 2);
    EXPECT_EQ(launcher->m_LauncherAnimator->currentState(), GameTrapPieceArrowLauncher::valLauncherAnimation);
    // Close to a full second is left until the release, so the count began anew instead of going
    // on from the interrupted launch.
    EXPECT_GT(launcher->m_Delay, 0.9f);
}

struct SoundCase {
    const char* name;
    bool setting;
    bool run;
    int expected;
};

void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture is already a gtest Test, so only the parameter interface is added.
class TrapPieceSounds : public TrapPieces, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(TrapPieceSounds, PlayOnlyWithTheSettingOnInARun) {
    const SoundCase c = GetParam();
    data->m_SettingSE = c.setting;
    // Without this no owner is registered, which is how the attract mode case is set up.
    if (c.run) MakeRun();
    auto* spear = Piece<GameTrapPieceSpear>("Traps/Spear");
    auto* launcher = Piece<GameTrapPieceArrowLauncher>("Traps/ArrowLauncher");
    spear->Spawn({-540, 0, 0}, 375, 1, 0);
    launcher->Spawn(0, 1, 0);
    // The spear is back after 0.7 s and would thrust again only at about 2.45 s; the arrow leaves
    // at 1 s and flies until about 2.28 s. So neither can sound twice.
    StepFrames(160, kDt);  // 1.33 s: one thrust, one release
    EXPECT_EQ(spear->m_AudioSource->playCount(), c.expected);
    EXPECT_EQ(launcher->m_AudioSource->playCount(), c.expected);
    if (c.expected) {
        EXPECT_EQ(spear->m_AudioSource->lastPlayed(), "spear");
        EXPECT_EQ(launcher->m_AudioSource->lastPlayed(), "arrow");
    }
    // The movements are the same either way.
    EXPECT_GT(launcher->m_Arrow->localPosition().x, -640);
    EXPECT_FLOAT_EQ(spear->m_SpearAnchor->localPosition().x, -300);  // out and back: held back
    // Already turned outward for the next thrust while it waits.
    EXPECT_EQ(spear->m_MoveDirection, 1);
}

// Each silent case fails just one of the two conditions, which shows that either one alone is
// enough to mute the pieces.
INSTANTIATE_TEST_SUITE_P(Settings, TrapPieceSounds,
                         ::testing::Values(SoundCase{"on in a run", true, true, 1},
                                           SoundCase{"off in a run", false, true, 0},
                                           SoundCase{"on in the attract mode", true, false, 0}),
                         vf::test::CaseName{});

TEST_F(TrapPieces, NothingMovesAtTimeScale0) {
    auto* spear = Piece<GameTrapPieceSpear>("Traps/Spear");
    auto* rail = Piece<GameTrapPieceSpineBladeRail>("Traps/SpinBladeRail");
    auto* launcher = Piece<GameTrapPieceArrowLauncher>("Traps/ArrowLauncher");
    GameObject* blade = Make("Traps/SpinBlade");
    spear->Spawn({-540, 0, 0}, 375, 1, 0.2f);
    rail->Spawn({-200, 0, 0}, {200, 0, 0}, 1, 0.5f);
    launcher->Spawn(0, 1, 0);
    // At 1.08 s the spear has pulled back, at about 0.9 s, and is counting down its wait, the
    // blade is on its way back along the rail, and the arrow has flown for some 0.08 s.
    StepFrames(130, kDt);  // everything under way: the arrow is flying
    engine.SetTimeScale(0);
    // One frame at scale 0 passes before the values are taken, so they belong to the stopped
    // state.
    Step(kDt);
    const auto anchorX = spear->m_SpearAnchor->localPosition().x;
    const float stop = spear->m_StopTimer;
    const auto bladeX = rail->m_BladeTransform->localPosition().x;
    const auto arrowX = launcher->m_Arrow->localPosition().x;
    const auto* picture = blade->FindChild("Blade")->GetComponent<engine::SpriteRenderer>();
    const float spin = picture->SpinDegrees();
    // Had time gone on, this second would have changed every value taken above. They are compared
    // exactly, since a stopped frame must add nothing at all.
    StepFrames(120, kDt);
    EXPECT_EQ(spear->m_SpearAnchor->localPosition().x, anchorX);
    EXPECT_EQ(spear->m_StopTimer, stop);
    EXPECT_EQ(rail->m_BladeTransform->localPosition().x, bladeX);
    EXPECT_EQ(launcher->m_Arrow->localPosition().x, arrowX);
    EXPECT_EQ(picture->SpinDegrees(), spin);
    engine.SetTimeScale(1);
    // Shows that the pieces were held by the time scale and had not simply come to rest.
    StepFrames(10, kDt);
    EXPECT_NE(launcher->m_Arrow->localPosition().x, arrowX);
    EXPECT_NE(picture->SpinDegrees(), spin);
}

}  // namespace
