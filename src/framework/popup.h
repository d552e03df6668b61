#pragma once

#include "engine/behaviour.h"
#include "engine/connection.h"
#include "engine/fwd.h"
#include "engine/math.h"

namespace vf {

// The base of every dialog: a UI object with its own canvas, hidden until opened, opening and
// closing with a short scale animation of its frame on real time, closable by the back key.
class Popup : public engine::Behaviour {
public:
    engine::Canvas* m_Canvas = nullptr;
    engine::GameObject* m_FrameTransform = nullptr;  // optional: without it the popup opens at once
    bool m_IsCloseByEscape = true;
    engine::TaskHandle m_OpenCoroutine;
    engine::TaskHandle m_CloseCoroutine;
    engine::Vec3 m_FrameOriginalScale{1, 1, 1};
    // The dialog's button listeners; they end with the dialog.
    engine::Connections m_ButtonClicks;
    // Where the popup sound plays as the dialog opens from hidden; none: it opens silently.
    engine::AudioSource* m_OpenSound = nullptr;
    // The button the keyboard and pad focus lands on as the dialog opens; none (or one that cannot
    // be pressed): the first in reading order.
    engine::Selectable* m_DefaultButton = nullptr;
    // Whether the keyboard and pad focus moves over this dialog's buttons; off for a dialog that
    // reads those keys itself.
    bool m_IsKeyFocus = true;

    virtual void Init(engine::Camera* uiCamera);
    virtual void Open();
    virtual engine::Task OpenCoroutine();
    virtual void OnOpenEnd();
    virtual void CloseByESC();
    virtual void Close();
    virtual engine::Task CloseCoroutine();
    virtual void OnCloseEnd();
    virtual void UpdateLanguage() {}

    void SetSort(float distance, int order);
    bool isCloseByEscape() const { return m_IsCloseByEscape; }
    bool isOpening() const { return IsTaskRunning(m_OpenCoroutine); }
    bool isClosing() const { return IsTaskRunning(m_CloseCoroutine); }

    // A dialog answers at most once per opening. Its buttons take the answer only while it is
    // fully open (not while it scales in or out) and only the first time: a second finger in the
    // same frame, a later press or the dialog's own countdown find it taken. Opening again from
    // hidden clears it.
    bool TakeAnswer();
    // The same for an answer that does not come from a tap (a countdown running out after a
    // stall): taken also while the dialog is still scaling in.
    bool TakeAnswerWhileOpening();
    bool isAnswered() const { return m_IsAnswered; }

private:
    engine::Task ScaleFrame(bool opening);
    bool m_IsAnswered = false;
};

}  // namespace vf
