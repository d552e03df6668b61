/*
 * Checks the collectable coins and time items: their trigger sizes, how a coin's kind is drawn,
 * what each is worth and who may collect them. Contacts are handed to the item through
 * TriggerHook::Enter, so a test decides exactly which body touches it. Init places an item and,
 * for a coin, draws the kind; collecting deactivates the item until it is placed again. Tests that
 * collect call MakeRun first, because gold and time are counted on the run.
 */
#include <map>

#include "engine/collider_2d.h"
#include "engine/rigidbody_2d.h"
#include "game/game_item_gold.h"
#include "game/game_item_time.h"
#include "shaft_fixture.h"
#include "support/case_name.h"

using engine::GameObject;
using vf::GameItemGold;
using vf::GameItemTime;

namespace {

class Items : public shaft_test::ShaftFixture {
protected:
    // A body touching items: a rigid body, optionally carrying the character.
    engine::Collider2D* Body(bool withBody, bool withPlayer) {
        GameObject* o = engine.CreateObject("Body");
        if (withBody) o->AddComponent<engine::Rigidbody2D>();
        if (withPlayer)
            o->AddComponent<vf::GamePlayer>()->m_AudioSource = o->AddComponent<engine::AudioSource>();
        return o->AddComponent<engine::BoxCollider2D>();
    }
    // Joins the names of all active looks, so two at once give a combined name such as
    // "goldsilver" and none gives an empty one. Either would add a fourth entry to the map of
    // kinds seen.
    static std::string Kind(const GameItemGold& coin) {
        std::string kind;
        if (coin.m_Gold->activeSelf()) kind += "gold";
        if (coin.m_Silver->activeSelf()) kind += "silver";
        if (coin.m_Bronze->activeSelf()) kind += "bronze";
        return kind;
    }
};

TEST_F(Items, TriggerAreasGetTheirRadii) {
    auto* coin = Make("Items/Gold")->GetComponent<GameItemGold>();
    auto* time = Make("Items/Time")->GetComponent<GameItemTime>();
    // Read straight after creation, so the radius is in place without Init or a frame.
    EXPECT_FLOAT_EQ(coin->m_GoldCollider->radius(), 45);
    EXPECT_FLOAT_EQ(time->m_TimeCollider->radius(), 50);
    EXPECT_TRUE(coin->m_GoldCollider->isTrigger());
}

TEST_F(Items, ACoinPlacedAgainAfterCollectionDrawsItsKindAnew) {
    MakeRun();
    auto* coin = Make("Items/Gold")->GetComponent<GameItemGold>();
    engine::Collider2D* player = Body(true, true);
    std::map<std::string, int> seen;
    constexpr int kDraws = 3000;
    for (int i = 0; i < kDraws; ++i) {
        coin->Init({100, -200.0f * static_cast<float>(i)});
        ++seen[Kind(*coin)];
        // Collecting before the next Init makes each later draw happen on a used coin, which Init
        // has to bring back.
        shaft_test::TriggerHook::Enter(*coin, *player);
        ASSERT_FALSE(coin->gameObject().activeSelf());
    }
    ASSERT_EQ(seen.size(), 3u) << "exactly one look shows, and every kind comes up";
    // The cast avoids integer division, which would give 0. For the 0.70 share, 3000 draws have a
    // standard deviation of about 0.008, so 0.03 leaves more than three of them on either side.
    EXPECT_NEAR(seen["gold"] / double(kDraws), 0.10, 0.03);
    EXPECT_NEAR(seen["silver"] / double(kDraws), 0.20, 0.03);
    EXPECT_NEAR(seen["bronze"] / double(kDraws), 0.70, 0.03);
    EXPECT_EQ(coin->gameObject().localPosition().z, 0);
}

struct CoinCase {
    const char* name;  // the visible look
    // The amount that collecting adds, not the resulting total.
    int gold;
};

// GoogleTest finds this by argument lookup and prints the name in failure messages instead of the
// raw bytes.
void PrintTo(const CoinCase& c, std::ostream* os) {
    *os << c.name;
}

class CoinValues : public Items, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(CoinValues, TheVisibleKindIsWhatIsCounted) {
    shaft_test::TestRun* run = MakeRun();
    auto* coin = Make("Items/Gold")->GetComponent<GameItemGold>();
    coin->Init({300, -450});
    // Init has just drawn a random kind, so the look is forced only after it. The case name must
    // equal the look object's name, or all three would be hidden.
    for (GameObject* look : {coin->m_Gold, coin->m_Silver, coin->m_Bronze})
        look->SetActive(look->name() == GetParam().name);
    // A start other than zero tells adding from overwriting: a gold coin must give 57, not 50.
    run->m_Gold = 7;
    shaft_test::TriggerHook::Enter(*coin, *Body(true, true));
    EXPECT_EQ(run->m_Gold, 7 + GetParam().gold);
    EXPECT_FALSE(coin->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Kinds, CoinValues,
                         ::testing::Values(CoinCase{"Gold", 50}, CoinCase{"Silver", 20},
                                           CoinCase{"Bronze", 5}),
                         vf::test::CaseName{});

struct ContactCase {
    const char* name;
    bool body;
    bool player;
    bool collected;
};

void PrintTo(const ContactCase& c, std::ostream* os) {
    *os << c.name;
}

class ItemContacts : public Items, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ItemContacts, OnlyTheCharactersBodyCollects) {
    shaft_test::TestRun* run = MakeRun();
    auto* time = Make("Items/Time")->GetComponent<GameItemTime>();
    time->Init({-100, -650});
    run->m_Timer = 27;
    shaft_test::TriggerHook::Enter(*time, *Body(GetParam().body, GetParam().player));
    // An item that is not collected has to stay active, so a later contact can still take it.
    EXPECT_EQ(time->gameObject().activeSelf(), !GetParam().collected);
    EXPECT_FLOAT_EQ(run->m_Timer, GetParam().collected ? 30 : 27);  // 27 + 5, capped at 30
}

// The last case shows that the character component alone is not enough: its object needs a rigid
// body as well.
INSTANTIATE_TEST_SUITE_P(Bodies, ItemContacts,
                         ::testing::Values(ContactCase{"the character's body", true, true, true},
                                           ContactCase{"another body", true, false, false},
                                           ContactCase{"the character without a body", false, true, false}),
                         vf::test::CaseName{});

}  // namespace
