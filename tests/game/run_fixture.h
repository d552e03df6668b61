/*
 * Gives tests a complete game scene made of small templates, so that they can choose pattern
 * heights and difficulty rows freely. A test first calls RegisterTemplates, which registers the
 * templates and fills content, and then StartRun, which builds the scene from a copy of content
 * and fetches the manager and the UI. The helpers for the player and the jump key are for use
 * after that.
 */
#pragma once

#include "data/data_manager.h"
#include "data/data_store_fixture.h"
#include "engine/collider_2d.h"
#include "engine/rigidbody_2d.h"
#include "engine/sprite_renderer.h"
#include "game/game_item_gold.h"
#include "game/game_item_time.h"
#include "game/game_manager.h"
#include "game/game_player.h"
#include "game/game_rope.h"
#include "game/game_scene.h"
#include "game/game_trap.h"
#include "game/shaft_templates.h"
#include "game_ui/game_base_ui.h"

// A game scene made of plain test templates: ropes with a line, items, empty trap patterns of a
// given height per difficulty row, and a character with a body and a box.
class RunFixture : public vf::test::DataStoreFixture {
protected:
    // The outer list has one entry per difficulty row, the inner one a height per pattern in it.
    // rowPos is read at the same index, so it needs at least as many entries as there are rows.
    // lineCount applies to every row.
    void RegisterTemplates(const std::vector<std::vector<float>>& patternHeightsPerRow,
                           const std::vector<float>& rowPos, int lineCount = 2) {
        auto& t = engine.templates();
        t.Register(vf::kRopeTemplatePath, [](engine::GameObject& root) {
            auto* rope = root.AddComponent<vf::GameRope>();
            engine::GameObject* line = root.engine().CreateObject("Line", &root);
            rope->m_LineImage = line->AddComponent<engine::SpriteRenderer>();
            rope->m_LineImage->SetSize({24, 100});
        });
        t.Register(vf::kItemGoldTemplatePath, [](engine::GameObject& root) {
            auto* gold = root.AddComponent<vf::GameItemGold>();
            gold->m_Gold = root.engine().CreateObject("Gold", &root);
            gold->m_Silver = root.engine().CreateObject("Silver", &root);
            gold->m_Bronze = root.engine().CreateObject("Bronze", &root);
            gold->m_GoldCollider = root.AddComponent<engine::CircleCollider2D>();
        });
        t.Register(vf::kItemTimeTemplatePath, [](engine::GameObject& root) {
            auto* item = root.AddComponent<vf::GameItemTime>();
            item->m_TimeCollider = root.AddComponent<engine::CircleCollider2D>();
        });
        t.Register("Characters/Monkey/Player", [](engine::GameObject& root) {
            auto* p = root.AddComponent<vf::GamePlayer>();
            p->m_Rigidbody2D = root.AddComponent<engine::Rigidbody2D>();
            p->m_BoxCollider = root.AddComponent<engine::BoxCollider2D>();
            p->m_Anchor = root.engine().CreateObject("Anchor", &root);
        });
        content.difficulty.clear();
        for (size_t row = 0; row < patternHeightsPerRow.size(); ++row) {
            vf::GameManager::DificultyStruct d;
            d.pos = rowPos[row];
            d.lineCount = lineCount;
            for (size_t i = 0; i < patternHeightsPerRow[row].size(); ++i) {
                // The third pattern of the second row gets the path "Test/Pattern1_2"; row and
                // index together keep the paths distinct within one call.
                const std::string path = "Test/Pattern" + std::to_string(row) + "_" + std::to_string(i);
                const float height = patternHeightsPerRow[row][i];
                // height is captured by value, since the registered function can run after this
                // loop has ended.
                t.Register(path, [height](engine::GameObject& root) {
                    root.AddComponent<vf::GameTrap>()->m_TrapPatternHeight = height;
                });
                d.trapPrefab.push_back(t.Load(path));
            }
            content.difficulty.push_back(d);
        }
    }

    // Makes the store with the test character, loads the game scene and runs its first frame.
    void StartRun() {
        // Later calls keep the existing store, so a test can start a second run with the same
        // data.
        if (!data) {
            data = Start();
            // The store and its helper object are both marked to survive, because the Single load
            // below replaces the current scene.
            engine.DontDestroyOnLoad(&data->gameObject());
            engine.DontDestroyOnLoad(&data->m_BaseUtil->gameObject());
            data->settingTutorial(false);
        }
        // The lambda captures this copy and not the fixture, so a change to content after this
        // point reaches the scene only through another StartRun.
        const vf::GameSceneContent c = content;
        engine.scenes().Register(vf::kGameSceneName, [c](engine::Engine& e) { vf::BuildGameScene(e, c); });
        engine.scenes().LoadSceneAsync(vf::kGameSceneName, engine::LoadSceneMode::Single);
        engine.CompleteSceneLoadsNow();
        Step();
        // Fetched again on every call, as the newly loaded scene has its own manager and UI.
        gm = vf::GameManager::instance();
        ui = vf::GameBaseUI::instance();
        // A failed assertion here leaves only StartRun; the calling test goes on and has to check
        // for the failure itself before it uses gm.
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(gm->player(), nullptr);
    }

    // Needs a StartRun that succeeded, because gm is null before it.
    vf::GamePlayer& player() { return *gm->player(); }
    // The key stays down until ReleaseJump, so a test can hold it over several frames.
    void PressJump() { engine.input().KeyDown(engine::Key::Space); }
    void ReleaseJump() { engine.input().KeyUp(engine::Key::Space); }

    vf::GameSceneContent content;
    vf::DataManager* data = nullptr;
    vf::GameManager* gm = nullptr;
    vf::GameBaseUI* ui = nullptr;
};
