/*
 * Builds a JSON snapshot of the program by reading the engine and the live singletons at the
 * moment of the call. The policy, engine, popup and scene fields are in every report. After them
 * the path splits: without a GameManager the report ends early with a few menu fields, with one it
 * goes on to the run, the player and the object pools. Readers must therefore expect keys to be
 * absent.
 */
#include "app/run_report.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "framework/popup.h"
#include "framework/popup_manager.h"
#include "game/game_item_gold.h"
#include "game/game_item_time.h"
#include "game/game_manager.h"
#include "game/game_player.h"
#include "game/game_rope.h"
#include "game/game_trap.h"
#include "game_ui/game_base_ui.h"
#include "menu/main_background_manager.h"
#include "menu/main_coupon_popup.h"
#include "menu/main_manager.h"
#include "menu/main_message_popup.h"

namespace vf {

// False also while no GameManager exists, so it can be asked before the game scene is there.
bool RunHasEnded() {
    const GameManager* gm = GameManager::instance();
    return gm && gm->isEnded();
}

nlohmann::json RunReport(engine::Engine& engine, const char* policy) {
    nlohmann::json report;
    // policy must not be null, as its text is copied into a JSON string.
    report["policy"] = policy;
    report["frames"] = engine.time().frameCount;
    report["timeScale"] = engine.timeScale();
    // Starts as an array, so that no manager or no open popup gives [] and not null.
    nlohmann::json popups = nlohmann::json::array();
    if (const PopupManager* pm = PopupManager::instance()) {
        for (int i = 0; i < pm->openPopupCount(); ++i) {
            Popup* popup = pm->m_OpenPopup[i];
            popups.push_back(popup->gameObject().name());
            // What the open message and coupon dialogs read.
            if (const auto* message = dynamic_cast<const MainMessagePopup*>(popup);
                message && message->m_Text)
                report["message"] = message->m_Text->text();
            // With several popups of one kind open, the last in the list overwrites the earlier
            // ones' text.
            if (const auto* coupon = dynamic_cast<const MainCouponPopup*>(popup);
                coupon && coupon->m_InputField) {
                report["couponCode"] = coupon->m_InputField->text();
                report["couponComposition"] = coupon->m_InputField->composition();
            }
        }
    }
    report["openPopups"] = popups;
    const auto& scenes = engine.scenes().loadedScenes();
    report["scenes"] = nlohmann::json::array();
    for (const auto& scene : scenes) report["scenes"].push_back(scene.name);
    GameManager* gm = GameManager::instance();
    if (!gm) {
        // Stays null when neither the game's nor the menu's manager exists.
        report["scene"] = nullptr;
        if (MainManager::instance()) {
            report["scene"] = "MainScene";
            if (const MainBackgroundManager* shaft = MainBackgroundManager::instance()) {
                // The same key as in the game's report, here counted in the menu's own shaft.
                report["activeRopes"] = shaft->m_Shaft.m_Rope.CountActive();
                report["nextObjectLineY"] = shaft->m_Shaft.m_NextObjectLineY;
            }
        }
        return report;
    }
    report["scene"] = "GameScene";
    report["timer"] = gm->m_Timer;
    report["meter"] = gm->m_Meter;
    report["gold"] = gm->m_Gold;
    report["started"] = gm->m_IsStarted;
    report["ended"] = RunHasEnded();
    report["tutorial"] = GameBaseUI::instance() && GameBaseUI::instance()->m_TutorialOn;
    // Without the UI this is 0 as well, so 0 alone does not prove a run without hits.
    report["hits"] = GameBaseUI::instance() ? GameBaseUI::instance()->damagedWarnings() : 0;
    report["timeItems"] = gm->timeItemsTaken();
    report["stopped"] = gm->m_IsStopped;
    report["controlEnabled"] = gm->m_IsControlEnable;
    if (GamePlayer* p = gm->player()) {
        const engine::Vec3 pos = p->gameObject().localPosition();
        report["player"] = {
            {"x", pos.x}, {"y", pos.y}, {"onRope", p->isOnRope()}, {"invulnerable", p->isGod()}};
    } else {
        // The key is kept as null when there is no player.
        report["player"] = nullptr;
    }
    report["activeRopes"] = gm->m_Shaft.m_Rope.CountActive();
    report["activeGold"] = gm->m_Shaft.m_ItemGold.CountActive();
    report["activeTimeItems"] = gm->m_Shaft.m_ItemTime.CountActive();
    int patterns = 0;
    nlohmann::json perRow = nlohmann::json::array();
    // Each row's count is summed over its pools: rows with 1 and 2 active patterns give [1, 2] and
    // a total of 3.
    for (const auto& row : gm->m_Trap) {
        int n = 0;
        for (const auto& pool : row) n += pool.CountActive();
        perRow.push_back(n);
        patterns += n;
    }
    report["activePatterns"] = patterns;
    report["activePatternsPerRow"] = perRow;
    report["difficultyLevel"] = gm->DifficultyLevel();
    return report;
}

}  // namespace vf
