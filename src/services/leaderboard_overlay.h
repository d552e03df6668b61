#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/connection.h"
#include "engine/fwd.h"
#include "engine/ref.h"
#include "platform/game_services.h"

namespace vf {

// Draws the game-services platform's leaderboard view while it is open: a backdrop that takes
// every pointer, a panel with the title, the best rows ("rank. name   meters", the local
// player's row highlighted) or an empty-state text, and a close button. Escape closes it too,
// and the key is then taken: the menu asks EscapeTakenThisFrame() before opening its exit dialog.
// A persistent singleton of the static scene; a later copy destroys itself. It follows the
// view after every frame's updates and writes its texts only when the view has changed.
class LeaderboardOverlay final : public engine::Behaviour {
public:
    engine::Connections m_ClickSounds;             // every button clicks as it is pressed
    static constexpr int valSortingOrder = 20000;  // above every scene and its dialogs, below the ad overlay
    static constexpr int valMaxRows = 10;
    static constexpr std::string_view valTitleKey = "Leaderboard_TitleText";
    static constexpr std::string_view valEmptyKey = "Leaderboard_EmptyText";
    static constexpr std::string_view valCloseKey = "Leaderboard_CloseText";
    // Names for rows whose platform gave none: the local player's own, and anyone else's.
    static constexpr std::string_view valYouKey = "Leaderboard_YouText";
    static constexpr std::string_view valNamelessKey = "Leaderboard_NamelessText";

    static LeaderboardOverlay* instance() { return s_instance.Get(); }

    // Scene settings
    engine::GameObject* m_Screen = nullptr;  // the canvas object, shown only while the view is open
    engine::Text* m_TitleText = nullptr;
    engine::Text* m_EmptyText = nullptr;
    engine::Button* m_CloseButton = nullptr;
    engine::Text* m_CloseText = nullptr;
    std::array<engine::Text*, valMaxRows> m_RowTexts{};
    std::array<engine::Image*, valMaxRows> m_RowHighlights{};

    // Set by the scene builder before the object is created.
    void SetService(platform::IGameServices* service) { m_Service = service; }

    bool isOpen() const;
    // True in a frame whose Escape closes (or is about to close) the view.
    bool EscapeTakenThisFrame() const;

    void OnCloseButtonClick();

protected:
    void OnCreate() override;
    void Update() override;
    void LateUpdate() override;

private:
    bool ViewChanged(const platform::LeaderboardView& view) const;
    void Refresh(const platform::LeaderboardView& view);
    void ShowRow(int index, const std::string& rank, const std::string& name, const std::string& score,
                 bool highlighted);

    static inline engine::Ref<LeaderboardOverlay> s_instance;
    platform::IGameServices* m_Service = nullptr;
    bool m_Open = false;
    std::int64_t m_EscapeFrame = -1;
    platform::LeaderboardView m_Shown;  // the view the texts were last written from
    engine::Connection m_CloseClick;
};

// The overlay's object with its canvas, reading `service`.
LeaderboardOverlay* BuildLeaderboardOverlay(engine::Engine& engine, platform::IGameServices* service);

// A leaderboard score in hundredths of a meter as meters with two decimals: 1250 -> "12.50 m".
std::string FormatLeaderboardMeters(std::int64_t score);

// One row of the view in its three parts: "3. ", the name and "   12.50 m".
struct LeaderboardRowParts {
    std::string rank;
    std::string name;
    std::string score;
};
LeaderboardRowParts LeaderboardRow(int rank, const platform::LeaderboardEntry& entry);
// One row of the view whole: "3. name   12.50 m".
std::string FormatLeaderboardRow(int rank, const platform::LeaderboardEntry& entry);

}  // namespace vf
