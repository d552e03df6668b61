#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/connection.h"
#include "engine/fwd.h"

namespace vf {

// One character's icon in the collection and in the detail dialog: its rarity frame, its picture,
// the lock while it is not owned, and dimmed while it cannot be chosen.
class MainCharacterPopupIcon : public engine::Behaviour {
public:
    static constexpr int valCharRareCount = 4;

    // Template settings
    engine::Button* m_Button = nullptr;
    engine::Image* m_FrameImage = nullptr;
    engine::Image* m_IconImage = nullptr;
    engine::GameObject* m_Lock = nullptr;
    std::vector<engine::Image*> m_BuyEnableImage;
    std::array<std::string, valCharRareCount> m_RareImage;
    engine::Connections m_ButtonClicks;  // the button's listeners, ended with the icon

    // A rarity outside 0..3 keeps the frame as it is.
    void Init(int rare, const std::string& sprite);
    void SetState(bool isHaving, bool isBuyEnable);
    void OnIconClick();
};

}  // namespace vf
