/*
 * Lets a dialog answer taps only while it is active, neither opening nor closing, and last in the
 * manager's list if that has entries.
 */
#include "menu/dialog_taps.h"

#include "engine/game_object.h"
#include "framework/popup.h"
#include "framework/popup_manager.h"

namespace vf {

bool AnswersTaps(const Popup& popup) {
    if (!popup.gameObject().activeInHierarchy() || popup.isOpening() || popup.isClosing()) return false;
    const PopupManager* manager = PopupManager::instance();
    if (!manager || manager->openPopupCount() == 0) return true;
    return manager->m_OpenPopup[manager->openPopupCount() - 1] == &popup;
}

}  // namespace vf
