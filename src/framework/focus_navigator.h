#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/fwd.h"
#include "engine/ref.h"
#include "engine/ui/selectable.h"
#include "framework/focus_order.h"

namespace vf {

class Popup;
class PopupManager;

// Hears of the presses the keys make, and may give presses of its own at the point of the frame
// where the keys press (a recorder notes which answers the keys gave; a replay gives them again there).
class FocusPressWitness {
public:
    virtual ~FocusPressWitness() = default;
    // Around a press of the focused element by the keys.
    virtual void KeyPressBegins() = 0;
    virtual void KeyPressEnds() = 0;
    // Every frame at the keys' turn, before they are read.
    virtual void AtKeyTurn() = 0;
};

// Menus and dialogs by keyboard and pad. The arrow keys (and the pad's d-pad) and Tab / Shift+Tab
// move a focus over the buttons of the topmost open dialog, or of the home screen while no dialog
// is open; Enter and Space (which the pad's south button holds too) press the focused button as a
// tap at its centre would, through the pointer router, so it clicks, sounds and answers exactly
// once as a tap does. Only elements a tap at their centre would reach are focused: hidden,
// disabled and covered ones are skipped. A dialog takes keys only while it is fully open, and a
// press only once it has been open a moment (a key meant for the run that ended does not answer
// the dialog that follows it); no key acts in a frame in which a pointer went down or up, nor while
// a text field is being typed in. The highlight ring shows after a key and hides at a pointer.
class FocusNavigator : public engine::Behaviour {
public:
    static constexpr std::string_view valRingSprite = "focus_ring";
    static constexpr float valRingMargin = 18;  // how far the ring reaches beyond its element, design px
    static constexpr double valPressSettleTime = 0.25;  // real seconds
    // The pointer the key presses come through; no device reports this id.
    static constexpr int64_t valKeyPointerId = -1000;

    // Scene settings
    PopupManager* m_PopupManager = nullptr;
    engine::Canvas* m_HomeCanvas = nullptr;  // focused while no dialog is open; none in a run
    engine::Selectable* m_HomeDefault = nullptr;
    // Full-screen layers over every dialog, topmost first: while one shows, the focus is on its
    // buttons (its first in reading order as it comes up).
    std::vector<engine::Ref<engine::Canvas>> m_Overlays;
    FocusPressWitness* m_Witness = nullptr;  // none: the presses are nobody else's business

    engine::Selectable* focused() const { return focus_.Get(); }
    bool isRingShown() const;

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Context {
        engine::Canvas* canvas = nullptr;
        engine::Selectable* defaultButton = nullptr;
        bool isHome = false;
        bool ready = false;
    };
    Context CurrentContext() const;
    void Enter(const Context& context);
    void HandleKeys(const Context& context);
    std::optional<FocusMove> ReadMove() const;
    bool ReadPress() const;
    void Collect(const Context& context);
    int IndexOf(const engine::Selectable* selectable) const;
    engine::Selectable* DefaultOf(const Context& context) const;
    void Press(const FocusItem& item);
    void PlaceRing(bool ready);
    engine::GameObject* Ring();

    std::vector<FocusItem> items_;
    engine::Ref<engine::Selectable> focus_;
    engine::Ref<engine::Selectable> homeFocus_;
    engine::Ref<engine::GameObject> ring_;
    const engine::Canvas* contextCanvas_ = nullptr;
    bool contextReady_ = false;
    double readySince_ = 0;
    bool keyMode_ = false;
    uint64_t seenPresses_ = 0;
    bool wasTyping_ = false;
};

}  // namespace vf
