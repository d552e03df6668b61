#pragma once

#include <cstdint>
#include <vector>

#include "engine/animation_curve.h"
#include "engine/behaviour.h"
#include "engine/fwd.h"
#include "engine/ref.h"

namespace vf {

class Popup;

// The scene's popups: initialised when the scene starts, the open ones kept on a stack that
// decides their drawing order, the back key routed to the topmost one.
class PopupManager : public engine::Behaviour {
public:
    static PopupManager* instance() { return s_instance.Get(); }

    std::vector<Popup*> m_InitPopup;
    engine::AnimationCurve m_PopupOpenScaleCurve;
    engine::AnimationCurve m_PopupCloseScaleCurve;
    engine::Camera* m_UICamera = nullptr;
    float m_PopupDistanceStart = 10;
    float m_PopupDistance = -1;
    float m_PopupChangeSpeed = 5;
    int m_OpenPopupStackPoint = 0;
    std::vector<Popup*> m_OpenPopup;
    // Full-screen layers drawn over every popup (a video ad, a platform view): while one shows, the
    // back key is its own and reaches neither the popups under it nor the scene controller.
    std::vector<engine::Ref<engine::Canvas>> m_Overlays;

    float popupChangeSpeed() const { return m_PopupChangeSpeed; }
    int openPopupCount() const { return m_OpenPopupStackPoint; }
    bool isAnyPopupOpened() const { return m_OpenPopupStackPoint > 0; }

    void OpenPopup(Popup* popup);
    void ClosePopup(Popup* popup);
    float GetPopupOpenScale(float time) const { return m_PopupOpenScaleCurve.Evaluate(time); }
    float GetPopupCloseScale(float time) const { return m_PopupCloseScaleCurve.Evaluate(time); }
    void UpdateLanguage();

    // True when this frame's back key went to (or was stopped by) an open popup, whichever of the
    // scene's behaviours runs first, so the key never also reaches the scene controller.
    bool EscapeTakenThisFrame() const;

protected:
    void OnCreate() override;
    void Start() override;
    void Update() override;

private:
    void RouteEscape();
    bool isOverlayShown() const;
    int64_t escapeFrame_ = -1;
    static inline engine::Ref<PopupManager> s_instance;
};

}  // namespace vf
