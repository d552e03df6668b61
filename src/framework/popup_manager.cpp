/*
 * Keeps the open popups in a fixed-size array used as a stack and routes the back key to its top
 * entry. Popup::Open and Popup::OnCloseEnd push and remove entries, while Update reads the key
 * once per frame and stamps escapeFrame_ when a popup or overlay owns it. EscapeTakenThisFrame
 * combines that stamp with the live key state, so its answer does not depend on update order.
 */
#include "framework/popup_manager.h"

#include "engine/clock.h"
#include "engine/input.h"
#include "engine/ui/canvas.h"
#include "framework/popup.h"

namespace vf {

void PopupManager::OnCreate() {
    s_instance = this;
}

void PopupManager::Start() {
    for (Popup* popup : m_InitPopup) {
        if (popup) popup->Init(m_UICamera);
    }
    m_OpenPopup.assign(m_InitPopup.size(), nullptr);
    m_OpenPopupStackPoint = 0;
}

void PopupManager::OpenPopup(Popup* popup) {
    // The capacity is the m_InitPopup count set in Start; a popup beyond it, or one opened before
    // Start, gets no entry and no sorting.
    if (m_OpenPopupStackPoint >= static_cast<int>(m_OpenPopup.size())) return;
    m_OpenPopup[m_OpenPopupStackPoint++] = popup;
    const int n = m_OpenPopupStackPoint;
    // With the defaults the first popup gets distance 9 and order 1, the second 8 and 2.
    popup->SetSort(m_PopupDistanceStart + static_cast<float>(n) * m_PopupDistance, n);
}

void PopupManager::ClosePopup(Popup* popup) {
    for (int i = 0; i < m_OpenPopupStackPoint; ++i) {
        if (m_OpenPopup[i] != popup) continue;
        // Closing B in [A, B, C] leaves [A, C, null], so the order of the rest is kept.
        for (int j = i; j + 1 < m_OpenPopupStackPoint; ++j) m_OpenPopup[j] = m_OpenPopup[j + 1];
        m_OpenPopup[--m_OpenPopupStackPoint] = nullptr;
        return;
    }
}

void PopupManager::UpdateLanguage() {
    for (Popup* popup : m_InitPopup) {
        if (popup) popup->UpdateLanguage();
    }
}

bool PopupManager::isOverlayShown() const {
    for (const engine::Ref<engine::Canvas>& overlay : m_Overlays) {
        const engine::Canvas* canvas = overlay.Get();
        if (canvas && canvas->isActiveAndEnabled()) return true;
    }
    return false;
}

bool PopupManager::EscapeTakenThisFrame() const {
    if (escapeFrame_ == time().frameCount) return true;
    // Asked before this frame's routing ran: the key will go to the open popup or the overlay.
    return input().GetKeyDown(engine::Key::Escape) && (isAnyPopupOpened() || isOverlayShown());
}

void PopupManager::Update() {
    RouteEscape();
}

void PopupManager::RouteEscape() {
    if (!input().GetKeyDown(engine::Key::Escape)) return;
    if (isOverlayShown()) {
        escapeFrame_ = time().frameCount;
        return;
    }
    if (m_OpenPopupStackPoint == 0) return;
    // Stamped before the popup acts: one without a frame leaves the stack inside CloseByESC, and
    // one that refuses the key still uses it up.
    escapeFrame_ = time().frameCount;
    Popup* top = m_OpenPopup[m_OpenPopupStackPoint - 1];
    if (top && top->isCloseByEscape()) top->CloseByESC();
}

}  // namespace vf
