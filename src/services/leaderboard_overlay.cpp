/*
 * Mirrors the service's leaderboard view on a canvas. The service holds the open or closed state:
 * the close button and Escape just ask it to close, and LateUpdate then compares its view with
 * what was last drawn and shows, rewrites or hides the screen. A builder creates the widgets once
 * with a fixed number of rows, and each refresh fills or hides those rows. The formatting
 * functions turn a score and its entry into row text.
 */
#include "services/leaderboard_overlay.h"

#include <cstdio>
#include <string>

#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/first_instance.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/ui_build.h"
#include "framework/ui_sound.h"

namespace vf {

namespace {

constexpr engine::Color kPanelText{0.2f, 0.13f, 0.06f, 1};
constexpr engine::Color kHighlight{1.0f, 0.85f, 0.35f, 0.75f};
constexpr float kRowTop = -250;
// Rows are 84 high, so a step of 92 leaves a gap of 8. Row 9, the last, sits at -250 - 92 * 9 =
// -1078.
constexpr float kRowStep = 92;

bool SameEntry(const platform::LeaderboardEntry& a, const platform::LeaderboardEntry& b) {
    return a.score == b.score && a.playerId == b.playerId && a.playerName == b.playerName;
}

}  // namespace

// Whole meters and the remainder are printed from the magnitude, with the sign put in front by
// hand. A score of -5 gives 0 and 05, so "-0.05 m"; dividing the signed value would lose the sign
// of the zero.
std::string FormatLeaderboardMeters(std::int64_t score) {
    const bool negative = score < 0;
    // Unsigned, so the most negative score has a magnitude too.
    const unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(score) : static_cast<unsigned long long>(score);
    // The longest result, for the most negative score, has 23 characters and the terminator.
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%s%llu.%02llu m", negative ? "-" : "", magnitude / 100,
                  magnitude % 100);
    return buffer;
}

// The parts stay separate so that ShowRow can shorten the name alone and keep the rank and score
// whole.
LeaderboardRowParts LeaderboardRow(int rank, const platform::LeaderboardEntry& entry) {
    return {std::to_string(rank) + ". ", entry.playerName, "   " + FormatLeaderboardMeters(entry.score)};
}

std::string FormatLeaderboardRow(int rank, const platform::LeaderboardEntry& entry) {
    const LeaderboardRowParts row = LeaderboardRow(rank, entry);
    return row.rank + row.name + row.score;
}

void LeaderboardOverlay::OnCreate() {
    // A later copy stops here, before it can hide a screen or connect a button.
    if (!engine::KeepFirstInstance(*this, s_instance)) return;
    engine().DontDestroyOnLoad(&gameObject());
    if (m_Screen) m_Screen->SetActive(false);
    // The handler holds `this`, so its connection is kept as a member beside the state it uses.
    if (m_CloseButton) m_CloseClick = m_CloseButton->onClick.AddListener([this] { OnCloseButtonClick(); });
}

bool LeaderboardOverlay::isOpen() const {
    return m_Service && m_Service->leaderboardView().open;
}

bool LeaderboardOverlay::EscapeTakenThisFrame() const {
    // Covers a caller that runs after Update: the view may be closed by then, so isOpen() alone
    // would no longer tell that the key was used.
    if (m_EscapeFrame == time().frameCount) return true;
    // Asked before this overlay's Update ran: the key will close the view.
    return input().GetKeyDown(engine::Key::Escape) && isOpen();
}

void LeaderboardOverlay::OnCloseButtonClick() {
    // The screen is left alone here; LateUpdate hides it once the service reports the view closed.
    if (m_Service) m_Service->CloseLeaderboard();
}

void LeaderboardOverlay::Update() {
    if (instance() != this || !input().GetKeyDown(engine::Key::Escape) || !isOpen()) return;
    // Noted before the close, so the key counts as taken for the rest of this frame. The service
    // is not null here, since isOpen() has checked it.
    m_EscapeFrame = time().frameCount;
    m_Service->CloseLeaderboard();
}

// m_Open is what the screen shows and isOpen() is what the service wants; this method brings the
// first in line with the second.
void LeaderboardOverlay::LateUpdate() {
    if (instance() != this || !m_Screen) return;
    if (!isOpen()) {
        if (m_Open) m_Screen->SetActive(false);
        m_Open = false;
        return;
    }
    const platform::LeaderboardView& view = m_Service->leaderboardView();
    // An open screen with an unchanged view costs a comparison and no text work. A screen about to
    // open is refreshed even if the view equals the last one, because the language may have
    // changed meanwhile.
    if (m_Open && !ViewChanged(view)) return;
    // Texts are written before the screen is activated, so it does not appear with the rows of the
    // previous view.
    Refresh(view);
    if (!m_Open) m_Screen->SetActive(true);
    m_Open = true;
}

bool LeaderboardOverlay::ViewChanged(const platform::LeaderboardView& view) const {
    // The sizes are compared first, which keeps the index below within both lists.
    if (view.leaderboardId != m_Shown.leaderboardId || view.leaderboards != m_Shown.leaderboards ||
        view.entries.size() != m_Shown.entries.size())
        return true;
    for (std::size_t i = 0; i < view.entries.size(); ++i) {
        if (!SameEntry(view.entries[i], m_Shown.entries[i])) return true;
    }
    return false;
}

// Texts in the language of the moment the view opens or changes. The list of every leaderboard
// (no identifier) shows the identifiers in its rows.
void LeaderboardOverlay::Refresh(const platform::LeaderboardView& view) {
    // Keeps a copy, not a reference, so that ViewChanged can later tell the service's changed view
    // from the drawn one.
    m_Shown = view;
    ui::SetTranslated(m_TitleText, valTitleKey);
    ui::SetTranslated(m_CloseText, valCloseKey);
    ui::SetTranslated(m_EmptyText, valEmptyKey);
    const bool list = view.leaderboardId.empty();
    // A depth of 0 m is no score: a board that holds only such rows is shown empty.
    std::size_t scored = 0;
    while (scored < view.entries.size() && view.entries[scored].score > 0) ++scored;
    // Only the leading rows above zero count, which relies on entries sorted from best to worst:
    // scores 1250, 300, 0 give 2. A count above valMaxRows is cut by the loop below.
    const std::size_t count = list ? view.leaderboards.size() : scored;
    if (m_EmptyText) m_EmptyText->gameObject().SetActive(count == 0);
    const std::string me = m_Service->localPlayerId();
    // Runs over every row widget, not just the filled ones, so rows left from a longer view are
    // cleared.
    for (int i = 0; i < valMaxRows; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (at >= count) {
            ShowRow(i, {}, {}, {}, false);
        } else if (list) {
            ShowRow(i, std::to_string(i + 1) + ". ", view.leaderboards[at], "", false);
        } else {
            // A copy, because a missing name is filled in for display and the service's view must
            // stay as it is.
            platform::LeaderboardEntry entry = view.entries[at];
            // An empty local id matches nobody; without that test, entries that lack an id would
            // all be highlighted as the player's.
            const bool mine = !me.empty() && entry.playerId == me;
            if (entry.playerName.empty()) entry.playerName = ui::Translate(mine ? valYouKey : valNamelessKey);
            const LeaderboardRowParts row = LeaderboardRow(i + 1, entry);
            ShowRow(i, row.rank, row.name, row.score, mine);
        }
    }
}

// The row's object is its highlight's; an empty text hides the row. A name too long for the row is
// cut with an ellipsis, so the row stays one line and its score shows.
void LeaderboardOverlay::ShowRow(int index, const std::string& rank, const std::string& name,
                                 const std::string& score, bool highlighted) {
    // Callers keep the index from 0 to valMaxRows - 1; it is not checked here.
    engine::Text* row = m_RowTexts[static_cast<std::size_t>(index)];
    engine::Image* highlight = m_RowHighlights[static_cast<std::size_t>(index)];
    const bool shown = !rank.empty();
    if (highlight) {
        // The text is a child of this object, so deactivating it hides the whole row.
        highlight->gameObject().SetActive(shown);
        // An ordinary row gets a fully transparent image, not an inactive one, since deactivating
        // it would take the text away too.
        highlight->SetColor(highlighted ? kHighlight : engine::Color{1, 1, 1, 0});
    }
    if (!row) return;
    row->SetLanguage(ui::CurrentTextLanguage());
    row->SetBold(highlighted);
    // The fit comes after language and weight are set, as both can change the width of the text.
    row->SetText(shown ? row->FitOnOneLine(rank, name, score) : std::string());
}

// Fills the fields that OnCreate reads: it hides m_Screen and connects m_CloseButton, so both must
// be set by the time it runs.
LeaderboardOverlay* BuildLeaderboardOverlay(engine::Engine& engine, platform::IGameServices* service) {
    engine::GameObject* root = engine.CreateObject("LeaderboardOverlay");
    auto* overlay = root->AddComponent<LeaderboardOverlay>();
    overlay->SetService(service);

    engine::GameObject& screen = ui::MakeBlockingScreen(engine, root, "LeaderboardScreen",
                                                        LeaderboardOverlay::valSortingOrder, {0, 0, 0, 0.6f});
    overlay->m_Screen = &screen;
    engine::GameObject* panel = ui::MakeRect(engine, &screen, "Panel", {0.5f, 0.5f}, {0, 0}, {960, 1500});
    ui::AddImage(*panel, "dialog_frame");

    engine::GameObject* title = ui::MakeRect(engine, panel, "Title", {0.5f, 1}, {0, -120}, {820, 110});
    overlay->m_TitleText = ui::AddText(*title, 64, engine::HorizontalAlign::Center, kPanelText);
    overlay->m_TitleText->SetBold(true);

    for (int i = 0; i < LeaderboardOverlay::valMaxRows; ++i) {
        const std::string name = "Row_" + std::to_string(i);
        engine::GameObject* row = ui::MakeRect(engine, panel, name, {0.5f, 1},
                                               {0, kRowTop - kRowStep * static_cast<float>(i)}, {840, 84});
        engine::Image* highlight = ui::AddImage(*row, "", {1, 1, 1, 0});
        // The highlight is decoration and takes no pointer input.
        highlight->SetRaycastTarget(false);
        overlay->m_RowHighlights[static_cast<std::size_t>(i)] = highlight;
        // The text gets its own object inside the row, stretched over it, so it draws with the
        // highlight behind it.
        overlay->m_RowTexts[static_cast<std::size_t>(i)] = ui::AddText(
            *ui::MakeStretched(engine, row, "Text"), 46, engine::HorizontalAlign::Left, kPanelText);
    }

    engine::GameObject* empty = ui::MakeRect(engine, panel, "Empty", {0.5f, 0.5f}, {0, 60}, {820, 200});
    overlay->m_EmptyText = ui::AddText(*empty, 50, engine::HorizontalAlign::Center, kPanelText);

    engine::GameObject* close = ui::MakeRect(engine, panel, "CloseButton", {0.5f, 0}, {0, 130}, {420, 140});
    overlay->m_CloseButton = ui::AddButton(*close, "btn_wide");
    overlay->m_CloseButton->SetTransition(engine::Button::Transition::SpriteSwap);
    overlay->m_CloseButton->SetPressedSprite("btn_wide_pressed");
    overlay->m_CloseText = ui::AddText(*ui::MakeStretched(engine, close, "Text"), 52,
                                       engine::HorizontalAlign::Center, {0.2f, 0.12f, 0.05f, 1});
    ui::AddClickSounds(screen, screen.AddComponent<engine::AudioSource>(), overlay->m_ClickSounds);
    return overlay;
}

}  // namespace vf
