/*
 * Runs a dialog from hidden to open and back. Open registers it with PopupManager, shows the
 * object and starts ScaleFrame; Close runs the same routine in reverse, and OnCloseEnd hides the
 * object and takes it off the manager's stack. The two task handles double as state that Close and
 * the answer methods check before acting. Init has to come first, as it records the scale that
 * ScaleFrame multiplies.
 */
#include "framework/popup.h"

#include "engine/clock.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "framework/popup_manager.h"
#include "framework/ui_sound.h"

namespace vf {

void Popup::Init(engine::Camera* uiCamera) {
    if (m_Canvas) m_Canvas->SetWorldCamera(uiCamera);
    if (m_FrameTransform) m_FrameOriginalScale = m_FrameTransform->localScale();
    UpdateLanguage();
    gameObject().SetActive(false);
}

void Popup::Open() {
    if (gameObject().activeSelf()) return;
    m_IsAnswered = false;
    ui::PlaySound(m_OpenSound, ui::kPopupSound);
    if (PopupManager* manager = PopupManager::instance()) manager->OpenPopup(this);
    gameObject().SetActive(true);
    if (m_OpenCoroutine) return;
    if (!m_FrameTransform) {
        OnOpenEnd();
        return;
    }
    m_OpenCoroutine = StartTask(OpenCoroutine());
}

engine::Task Popup::OpenCoroutine() {
    return ScaleFrame(true);
}
engine::Task Popup::CloseCoroutine() {
    return ScaleFrame(false);
}

// Scales the frame along the manager's curve on real time, one step per frame, the first at once.
engine::Task Popup::ScaleFrame(bool opening) {
    PopupManager* manager = PopupManager::instance();
    const float speed = manager ? manager->popupChangeSpeed() : 5;
    float t = 0;
    for (;;) {
        // Unscaled time keeps the frame moving at time scale 0; at speed 5, t reaches 1 after 0.2
        // seconds.
        t += time().unscaledDeltaTime * speed;
        float curve = 1;
        if (manager) curve = opening ? manager->GetPopupOpenScale(t) : manager->GetPopupCloseScale(t);
        // The curve gives progress in both directions: a closing value of 0.25 leaves the frame at
        // 0.75 of its size, and an overshoot of 1.2 is cut to 1.
        const float k = opening ? engine::Clamp01(curve) : 1 - engine::Clamp01(curve);
        m_FrameTransform->SetLocalScale(m_FrameOriginalScale * k);
        if (t >= 1) {
            // Closing ends at full scale too; OnCloseEnd hides the object in the same step.
            m_FrameTransform->SetLocalScale(m_FrameOriginalScale);
            if (opening)
                OnOpenEnd();
            else
                OnCloseEnd();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void Popup::OnOpenEnd() {
    m_OpenCoroutine = {};
}

void Popup::CloseByESC() {
    Close();
}

void Popup::Close() {
    if (!gameObject().activeSelf() || isOpening() || isClosing()) return;
    if (!m_FrameTransform) {
        OnCloseEnd();
        return;
    }
    m_CloseCoroutine = StartTask(CloseCoroutine());
}

bool Popup::TakeAnswer() {
    if (isOpening()) return false;
    return TakeAnswerWhileOpening();
}

bool Popup::TakeAnswerWhileOpening() {
    if (m_IsAnswered || !gameObject().activeSelf() || isClosing()) return false;
    m_IsAnswered = true;
    return true;
}

void Popup::OnCloseEnd() {
    m_CloseCoroutine = {};
    gameObject().SetActive(false);
    // The popup leaves the stack only after its closing animation, so until then the back key
    // still counts it as open.
    if (PopupManager* manager = PopupManager::instance()) manager->ClosePopup(this);
}

void Popup::SetSort(float distance, int order) {
    if (!m_Canvas) return;
    m_Canvas->SetPlaneDistance(distance);
    m_Canvas->SetSortingOrder(order);
}

}  // namespace vf
