/*
 * Turns the current screen into key events: Feed chains Look, which refreshes the view and chooses
 * keys, with Press, which sends them. Look can spend the single jump of the Fall policy, so its
 * result should be pressed, not dropped.
 */
#include "app/autoplayer.h"

#include "engine/input.h"
#include "game/game_manager.h"
#include "game_ui/game_base_ui.h"

namespace vf {

Autoplayer::Autoplayer(AutoplayPolicy policy)
    : policy_(policy),
      view_(std::make_unique<AutoplayerView>()),
      brain_(std::make_unique<AutoplayerBrain>()) {}

BotKeys Autoplayer::Choose() {
    const AutoplayerView& v = *view_;
    if (!v.running || policy_ == AutoplayPolicy::Idle || policy_ == AutoplayPolicy::None) return {};
    // Comes before the Fall branch, so turning a page does not use up its one jump.
    if (v.tutorial) return {false, false, true};  // a press turns the page
    if (policy_ == AutoplayPolicy::Fall) {
        BotKeys keys;
        keys.press = !jumped_ && v.onRope;
        jumped_ = jumped_ || keys.press;
        return keys;
    }
    return brain_->Decide(v);
}

BotKeys Autoplayer::Look() {
    ReadScreen(GameManager::instance(), GameBaseUI::instance(), *view_);
    return Choose();
}

void Autoplayer::Feed(engine::Input& input) {
    Press(Look(), input);
}

void Autoplayer::Press(const BotKeys& keys, engine::Input& input) {
    // A press is a key that goes down in this frame: let it up first.
    input.KeyUp(engine::Key::Space);
    if (keys.press) input.KeyDown(engine::Key::Space);
    // Unlike Space, a direction wanted in consecutive frames stays down without a release between
    // them.
    if (keys.left) {
        input.KeyDown(engine::Key::Left);
    } else {
        input.KeyUp(engine::Key::Left);
    }
    if (keys.right) {
        input.KeyDown(engine::Key::Right);
    } else {
        input.KeyUp(engine::Key::Right);
    }
}

}  // namespace vf
