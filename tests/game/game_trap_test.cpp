/*
 * Places trap patterns and checks the pieces they take, where these stand and how a contact is
 * reported. Spawn moves the pattern to a height and fills its slot list with pieces from the pools
 * of the running game; Destroy frees them and deactivates the pattern, so that it can be placed
 * again. Without a live run the slots stay empty, which is why most tests call MakeRun before
 * Spawn. A trigger inside a piece finds its pattern by walking up the parents and reports the hit
 * to the run.
 */
#include "game/game_trap.h"

#include "game/game_trap_trigger.h"
#include "shaft_fixture.h"

using engine::GameObject;
using vf::GameTrap;
using vf::TrapPieceEnum;

namespace {

class TrapPatterns : public shaft_test::ShaftFixture {
protected:
    GameObject* root = nullptr;
    void SetUp() override {
        ShaftFixture::SetUp();
        root = engine.CreateObject("Traps");
    }

    GameObject* Marker(GameObject* trap, float x, float y) {
        GameObject* m = engine.CreateObject("Marker", trap);
        m->SetLocalPosition({x, y, 0});
        return m;
    }

    // A pattern made by hand: one rail, two spears, one blade and one launcher.
    GameTrap* MixedTrap() {
        GameObject* o = engine.CreateObject("Mixed", root);
        auto* trap = o->AddComponent<GameTrap>();
        trap->m_TrapPatternHeight = 800;
        // The lists are filled from launcher to rail, the reverse of the slot order, so the order
        // the tests see comes from Spawn and not from here.
        trap->m_ArrowLauncherTrapPiece.push_back({Marker(o, 300, -700), 1, 0});
        trap->m_BladeTrapPiece.push_back(Marker(o, 100, -500));
        trap->m_SpearTrapPiece.push_back({Marker(o, -540, -100), 375, 1, 0});
        trap->m_SpearTrapPiece.push_back({Marker(o, 540, -300), 375, -1, 1});
        trap->m_BladeRailTrapPiece.push_back({Marker(o, -200, -400), Marker(o, 200, -600), 1});
        return trap;
    }

    // Reads the optional slot list without a check, so Spawn must have run first. An empty slot
    // becomes "none" and keeps its place, which lets a test see which entry got no piece.
    static std::vector<std::string> PieceKinds(const GameTrap& trap) {
        std::vector<std::string> kinds;
        for (GameObject* piece : *trap.m_SpawnedTrapPiece) kinds.push_back(piece ? piece->name() : "none");
        return kinds;
    }
};

const std::vector<std::string> kSlotOrder{"SpinBladeRail", "Spear", "Spear", "SpinBlade", "ArrowLauncher"};

TEST_F(TrapPatterns, EmptyPatternPlacesNothingButOccupiesItsHeight) {
    MakeRun();
    GameObject* o = Make(vf::TrapPatternPath("Breather").c_str(), root);
    auto* trap = o->GetComponent<GameTrap>();
    trap->Spawn(-450);
    EXPECT_TRUE(o->activeSelf());
    ASSERT_TRUE(trap->m_SpawnedTrapPiece.has_value());
    EXPECT_TRUE(trap->m_SpawnedTrapPiece->empty());
    EXPECT_FLOAT_EQ(trap->trapPatternHeight(), 400);
    // The bottom is the placed height minus the pattern height: -450 - 400 = -850. A pattern with
    // no pieces still takes up room in the shaft.
    EXPECT_FLOAT_EQ(trap->GetBotPosition(), -850);
}

TEST_F(TrapPatterns, BottomOfABandPlacedAtMinus450WithHeight600) {
    GameObject* o = engine.CreateObject("Band", root);
    auto* trap = o->AddComponent<GameTrap>();
    trap->m_TrapPatternHeight = 600;
    // No run is started here: position and bottom do not depend on pieces being available.
    trap->Spawn(-450);
    EXPECT_FLOAT_EQ(trap->GetBotPosition(), -1050);
    EXPECT_EQ(o->localPosition(), (engine::Vec3{0, -450, 0}));
}

TEST_F(TrapPatterns, SlotsFollowRailsSpearsBladesLaunchersAgainOnReuse) {
    MakeRun();
    GameTrap* trap = MixedTrap();
    trap->Spawn(-450);
    EXPECT_EQ(PieceKinds(*trap), kSlotOrder);
    const std::vector<GameObject*>* list = &*trap->m_SpawnedTrapPiece;
    // A copy, because the list itself is filled again by the second Spawn and could not serve for
    // the comparison afterwards.
    const std::vector<GameObject*> first = *list;

    trap->Destroy();
    EXPECT_FALSE(trap->gameObject().activeSelf());
    for (GameObject* piece : first) EXPECT_FALSE(piece->activeSelf());

    trap->Spawn(-2000);
    EXPECT_EQ(&*trap->m_SpawnedTrapPiece, list);  // the same list, filled again
    EXPECT_EQ(PieceKinds(*trap), kSlotOrder);
    EXPECT_EQ(*list, first);  // the freed pieces were taken back from the pools
    for (GameObject* piece : *list) {
        EXPECT_TRUE(piece->activeSelf());
        EXPECT_EQ(piece->parent(), &trap->gameObject());
    }
}

TEST_F(TrapPatterns, PiecesStandAtTheirMarkersLauncherAtXZeroRailAtStartHeight) {
    MakeRun();
    GameTrap* trap = MixedTrap();
    trap->Spawn(-450);
    const auto& pieces = *trap->m_SpawnedTrapPiece;
    EXPECT_EQ(pieces[0]->localPosition(), (engine::Vec3{0, -400, 0}));     // rail: middle, start's height
    EXPECT_EQ(pieces[1]->localPosition(), (engine::Vec3{-540, -100, 0}));  // spears
    // The second spear has direction -1, which shows as a mirrored x scale; the marker supplies
    // only the position.
    EXPECT_EQ(pieces[2]->localScale(), (engine::Vec3{-1, 1, 1}));
    EXPECT_EQ(pieces[3]->localPosition(), (engine::Vec3{100, -500, 0}));  // blade
    EXPECT_EQ(pieces[4]->localPosition(), (engine::Vec3{0, -700, 0}));    // launcher at x 0
}

TEST_F(TrapPatterns, WithoutALiveOwnerNoPieceIsTaken) {
    GameTrap* trap = MixedTrap();
    trap->Spawn(-450);
    // One rail, two spears, one blade and one launcher still make five slots, each null. Destroy
    // has to pass over such entries.
    EXPECT_EQ(PieceKinds(*trap), (std::vector<std::string>(5, "none")));
    trap->Destroy();
    EXPECT_FALSE(trap->gameObject().activeSelf());
}

TEST_F(TrapPatterns, DestroyBeforeAnyPlacementOnlyDeactivates) {
    MakeRun();
    GameTrap* trap = MixedTrap();
    trap->Destroy();
    EXPECT_FALSE(trap->m_SpawnedTrapPiece.has_value());
    EXPECT_FALSE(trap->gameObject().activeSelf());
}

TEST_F(TrapPatterns, AFullPiecePoolLeavesTheEntryEmptyAndPlacesTheRest) {
    shaft_test::TestRun* run = MakeRun();
    // Uses up the spear pool before the pattern asks for its two spears. The other kinds have
    // pools of their own, so their slots are still filled.
    for (int i = 0; i < vf::GameManager::valArraySize; ++i)
        ASSERT_NE(run->SpawnTrapPiece(root, TrapPieceEnum::Spear), nullptr);
    const auto& spears = run->m_Shaft.m_TrapPiece[static_cast<size_t>(TrapPieceEnum::Spear)];
    ASSERT_EQ(spears.CountActive(), vf::GameManager::valArraySize) << "the run's own pool is full";
    GameTrap* trap = MixedTrap();
    trap->Spawn(-450);
    EXPECT_EQ(PieceKinds(*trap),
              (std::vector<std::string>{"SpinBladeRail", "none", "none", "SpinBlade", "ArrowLauncher"}));
}

TEST_F(TrapPatterns, TriggerContactWalksUpToThePatternAndCostsTime) {
    shaft_test::TestRun* run = MakeRun();
    GameTrap* trap = MixedTrap();
    trap->Spawn(-450);
    // The spear's trigger sits on its anchor, two nodes below the pattern.
    auto* trigger = (*trap->m_SpawnedTrapPiece)[1]->GetComponentInChildren<vf::GameTrapTrigger>();
    ASSERT_NE(trigger, nullptr);
    ASSERT_NE(trigger->gameObject().parent(), &trap->gameObject());
    // The collider belongs to a bare object with no character on it; the contact counts all the
    // same.
    auto* other = engine.CreateObject("Other")->AddComponent<engine::BoxCollider2D>();
    run->m_Timer = 10;  // a hit with 15 s or less left empties the timer and leaves the character be
    // Calls the contact handler directly, with no frame stepped, so the timer can change only
    // through the hit.
    shaft_test::TriggerHook::Stay(*trigger, *other);
    EXPECT_FLOAT_EQ(run->m_Timer, 0);
    EXPECT_FALSE(run->m_IsControlEnable);
}

TEST_F(TrapPatterns, TriggerWithoutAPatternAboveOrWithoutARunReportsNothing) {
    auto* other = engine.CreateObject("Other")->AddComponent<engine::BoxCollider2D>();
    GameObject* loose = Make("Traps/SpinBlade");
    auto* looseTrigger = loose->GetComponentInChildren<vf::GameTrapTrigger>();
    GameTrap* trap = MixedTrap();
    trap->Spawn(-450);  // no owner: empty slots; give it a trigger of its own
    auto* ownTrigger = engine.CreateObject("Area", &trap->gameObject())->AddComponent<vf::GameTrapTrigger>();
    // The first contact below is meaningful only while no run exists, so this is made certain
    // first.
    ASSERT_EQ(vf::GameManager::instance(), nullptr);
    shaft_test::TriggerHook::Stay(*ownTrigger, *other);  // no run alive: nothing to report to

    shaft_test::TestRun* run = MakeRun();
    EXPECT_FLOAT_EQ(run->m_Timer, vf::GameManager::valGameTime) << "a hit with no run is not kept for later";
    // Set low for the same reason as in the test above: a reported hit then shows as a timer of
    // exactly 0, while an ignored one leaves 10.
    run->m_Timer = 10;
    shaft_test::TriggerHook::Stay(*looseTrigger, *other);
    EXPECT_FLOAT_EQ(run->m_Timer, 10);
    shaft_test::TriggerHook::Stay(*ownTrigger, *other);
    EXPECT_FLOAT_EQ(run->m_Timer, 0);
}

}  // namespace
