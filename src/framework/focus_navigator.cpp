/*
 * Moves a keyboard focus over the buttons of one canvas at a time and turns key presses into
 * pointer taps. Update works out which canvas has the keys, enters it when that changed, then
 * handles the keys and places the ring; LateUpdate records the press count and typing state that
 * the next Update compares with. The indices used here refer to items_, which Collect rebuilds, so
 * it has to run before IndexOf or DefaultOf is relied on. keyMode_ says whether keys or pointers
 * were used last, and the ring shows only in key mode.
 */
#include "framework/focus_navigator.h"

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_walk.h"
#include "framework/popup.h"
#include "framework/popup_manager.h"
#include "framework/ui_build.h"

namespace vf {

namespace {

bool Focusable(const engine::Selectable& s) {
    return s.isActiveAndEnabled() && s.interactable();
}

engine::Selectable* SelectableOn(const engine::GameObject& object) {
    // Disabled ones are passed over, so an enabled one further down the same object is still
    // found.
    for (const auto& b : object.behaviours()) {
        if (auto* s = dynamic_cast<engine::Selectable*>(b.get()); s && s->enabled()) return s;
    }
    return nullptr;
}

}  // namespace

bool FocusNavigator::isRingShown() const {
    const engine::GameObject* ring = ring_.Get();
    // Asks the whole hierarchy, since the ring sits inside the focused element and disappears with
    // any hidden parent.
    return ring && ring->activeInHierarchy();
}

FocusNavigator::Context FocusNavigator::CurrentContext() const {
    Context c;
    for (const engine::Ref<engine::Canvas>& overlay : m_Overlays) {
        engine::Canvas* canvas = overlay.Get();
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        c.canvas = canvas;
        c.ready = true;
        return c;
    }
    if (m_PopupManager && m_PopupManager->openPopupCount() > 0) {
        const Popup* top =
            m_PopupManager->m_OpenPopup[static_cast<size_t>(m_PopupManager->openPopupCount() - 1)];
        // Returns an empty context that is not ready, rather than falling through, so the home
        // screen behind takes no keys.
        if (!top) return c;
        c.canvas = top->m_Canvas;
        c.defaultButton = top->m_DefaultButton;
        c.ready = c.canvas && top->m_IsKeyFocus && top->gameObject().activeInHierarchy() &&
                  !top->isOpening() && !top->isClosing();
        return c;
    }
    if (m_HomeCanvas && m_HomeCanvas->isActiveAndEnabled()) {
        c.canvas = m_HomeCanvas;
        c.defaultButton = m_HomeDefault;
        c.isHome = true;
        c.ready = true;
    }
    return c;
}

void FocusNavigator::Update() {
    engine::UiSystem& ui = engine().ui();
    // The count was saved in LateUpdate, after the keys had their turn, so whatever Press added to
    // it last frame is not taken for a real pointer here.
    const bool pointed = ui.pointers().pressCount() != seenPresses_;
    if (pointed) keyMode_ = false;
    const Context context = CurrentContext();
    // Both are compared because a dialog has its canvas while still opening: ready turning true
    // enters it again, which restarts the settle time and collects the finished layout.
    if (context.canvas != contextCanvas_ || context.ready != contextReady_) Enter(context);
    // The focused element was hidden or disabled: the focus goes back to the default.
    engine::Selectable* focused = focus_.Get();
    // Done only in key mode; after a pointer, HandleKeys itself replaces a focus that is no longer
    // among the items.
    if (context.ready && keyMode_ && focus_.IsSet() && !(focused && Focusable(*focused))) {
        Collect(context);
        focus_ = DefaultOf(context);
    }
    // Last frame's state counts too, so a key that has just ended typing in a field does not also
    // press a button.
    const bool typing = wasTyping_ || ui.textInput().focused();
    if (m_Witness) m_Witness->AtKeyTurn();
    if (context.ready && !pointed && !typing) HandleKeys(context);
    // Copied only while the home screen has the keys, so it survives a dialog and Enter can
    // restore it.
    if (context.isHome) homeFocus_ = focus_;
    PlaceRing(context.ready);
}

void FocusNavigator::LateUpdate() {
    engine::UiSystem& ui = engine().ui();
    seenPresses_ = ui.pointers().pressCount();
    wasTyping_ = ui.textInput().focused() != nullptr;
}

// The ring may ride on an element of a layer that outlives the scene: it goes with its navigator.
void FocusNavigator::OnDestroy() {
    if (engine::GameObject* ring = ring_.Get()) engine().Destroy(ring);
}

// What takes the focus changed (another dialog on top, or the one on top finished opening): the
// focus starts on its default, or where it was on the home screen.
void FocusNavigator::Enter(const Context& context) {
    contextCanvas_ = context.canvas;
    contextReady_ = context.ready;
    readySince_ = time().realtimeSinceStartup;
    focus_ = {};
    if (!context.ready) return;
    Collect(context);
    // The remembered element must still be among the items just collected; with none remembered,
    // IndexOf gives -1 and the default is taken.
    focus_ = context.isHome && IndexOf(homeFocus_.Get()) >= 0 ? homeFocus_.Get() : DefaultOf(context);
}

void FocusNavigator::HandleKeys(const Context& context) {
    const std::optional<FocusMove> move = ReadMove();
    const bool press = ReadPress();
    if (!move && !press) return;
    // Collected afresh for every key, because elements may have moved, been covered or been
    // disabled since the last one.
    Collect(context);
    int index = IndexOf(focus_.Get());
    if (index < 0) {
        focus_ = DefaultOf(context);
        index = IndexOf(focus_.Get());
    }
    // Nothing here can be focused, so the key is dropped and keyMode_ stays as it was.
    if (index < 0) return;
    // The first key after pointers only shows where the focus is.
    if (move && keyMode_) {
        index = MoveFocus(items_, index, *move);
        focus_ = items_[static_cast<size_t>(index)].selectable;
    }
    keyMode_ = true;
    // A press is not held back as a first move is: Enter right after a pointer both shows the ring
    // and presses. With a context entered at 10.0 s, a press at 10.2 s only shows the ring, and
    // one at 10.25 s goes through. A move in the same frame comes first, so the newly focused item
    // is pressed.
    if (press && time().realtimeSinceStartup - readySince_ >= valPressSettleTime)
        Press(items_[static_cast<size_t>(index)]);
}

std::optional<FocusMove> FocusNavigator::ReadMove() const {
    const engine::Input& in = input();
    // When several keys go down in one frame, the first one tested here wins.
    if (in.GetKeyDown(engine::Key::Up)) return FocusMove::Up;
    if (in.GetKeyDown(engine::Key::Down)) return FocusMove::Down;
    if (in.GetKeyDown(engine::Key::Left)) return FocusMove::Left;
    if (in.GetKeyDown(engine::Key::Right)) return FocusMove::Right;
    if (in.GetKeyDown(engine::Key::Tab)) {
        const bool shift = in.GetKey(engine::Key::LeftShift) || in.GetKey(engine::Key::RightShift);
        return shift ? FocusMove::Previous : FocusMove::Next;
    }
    return std::nullopt;
}

bool FocusNavigator::ReadPress() const {
    return input().GetKeyDown(engine::Key::Enter) || input().GetKeyDown(engine::Key::Space);
}

// The elements of the context a tap at their centre would reach now, in reading order.
void FocusNavigator::Collect(const Context& context) {
    items_.clear();
    if (!context.canvas) return;
    engine::PointerRouter& pointers = engine().ui().pointers();
    engine::WalkCanvas(*context.canvas,
                       [&](engine::GameObject& object, const engine::UiPlacement& placement) {
                           engine::Selectable* s = SelectableOn(object);
                           if (!s || !Focusable(*s)) return;
                           const engine::UiRect rect = placement.ToDesignRect();
                           if (pointers.HitTest(rect.center()) == s) items_.push_back({s, rect});
                       });
    SortReadingOrder(items_);
}

int FocusNavigator::IndexOf(const engine::Selectable* selectable) const {
    if (!selectable) return -1;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].selectable == selectable) return static_cast<int>(i);
    }
    return -1;
}

engine::Selectable* FocusNavigator::DefaultOf(const Context& context) const {
    // A default that is null, disabled or covered is not among the items, so the first in reading
    // order stands in for it.
    if (IndexOf(context.defaultButton) >= 0) return context.defaultButton;
    return items_.empty() ? nullptr : items_.front().selectable;
}

void FocusNavigator::Press(const FocusItem& item) {
    engine::PointerRouter& pointers = engine().ui().pointers();
    const engine::Vec2 centre = item.rect.center();
    if (m_Witness) m_Witness->KeyPressBegins();
    pointers.Feed(engine::PointerEvent::Down(valKeyPointerId, centre));
    pointers.Feed(engine::PointerEvent::Up(valKeyPointerId, centre));
    if (m_Witness) m_Witness->KeyPressEnds();
}

// The ring rides on the focused element as its last child, so it draws over it, moves and scales
// with it and leaves with its dialog.
void FocusNavigator::PlaceRing(bool ready) {
    engine::Selectable* target = focus_.Get();
    if (target && !Focusable(*target)) target = nullptr;
    const bool show = ready && keyMode_ && target;
    // The ring is created only when it has to show; hiding uses the existing one, if any.
    engine::GameObject* ring = show ? Ring() : ring_.Get();
    if (!ring) return;
    if (!show) {
        if (ring->activeSelf()) ring->SetActive(false);
        return;
    }
    // This runs every frame, so the parent and active state are touched only when they differ.
    if (ring->parent() != &target->gameObject()) ring->SetParent(&target->gameObject());
    if (!ring->activeSelf()) ring->SetActive(true);
}

engine::GameObject* FocusNavigator::Ring() {
    // Empty before the first use, and again once the ring was destroyed along with the element it
    // rode on; a new one is then made.
    if (engine::GameObject* ring = ring_.Get()) return ring;
    engine::GameObject* ring = ui::MakeStretched(engine(), &gameObject(), "FocusRing");
    // The size is added to the stretched parent's: a 200 by 60 button gets a 236 by 96 ring, 18
    // beyond each side.
    ring->GetComponent<engine::RectTransform>()->SetSizeDelta({2 * valRingMargin, 2 * valRingMargin});
    // Pass keeps the ring from catching pointers, which the hit test in Collect at the focused
    // element's centre depends on.
    ui::AddImage(*ring, valRingSprite, ui::Pointers::Pass);
    ring->SetActive(false);
    ring_ = ring;
    return ring;
}

}  // namespace vf
