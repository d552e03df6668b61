/*
 * Dresses one character's icon from the values it is given and, when clicked, hands itself to the
 * collection dialog, so it stores nothing about the character.
 */
#include "menu/main_character_popup_icon.h"

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "menu/main_character_popup.h"

namespace vf {

void MainCharacterPopupIcon::Init(int rare, const std::string& sprite) {
    if (m_FrameImage && rare >= 0 && rare < valCharRareCount) m_FrameImage->SetSprite(m_RareImage[rare]);
    if (m_IconImage) m_IconImage->SetSprite(sprite);
}

// Owning outweighs isBuyEnable: (true, false) is unlocked at full opacity, (false, true) is locked
// but clickable, and (false, false) is locked, dimmed to 0.3 and not clickable.
void MainCharacterPopupIcon::SetState(bool isHaving, bool isBuyEnable) {
    const bool choosable = isHaving || isBuyEnable;
    if (m_Button) m_Button->SetInteractable(choosable);
    if (m_Lock) m_Lock->SetActive(!isHaving);
    for (engine::Image* image : m_BuyEnableImage) {
        if (image) image->SetColor({1, 1, 1, choosable ? 1.0f : 0.3f});
    }
}

void MainCharacterPopupIcon::OnIconClick() {
    if (!m_Button || !m_Button->interactable()) return;
    if (MainCharacterPopup* collection = MainCharacterPopup::instance())
        collection->OnCharacterIconClick(this);
}

}  // namespace vf
