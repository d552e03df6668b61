/*
 * Checks how UI elements that take the pointer are listed and found by name. Two canvases share
 * the name "Close", so the list shows drawing order and the search shows that the topmost match
 * wins.
 */
#include "engine/ui/ui_query.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

class UiQueryTest : public UiFixture {};

TEST_F(UiQueryTest, NamesComeInDrawingOrderAndTheTopmostOfASharedNameIsFound) {
    // Created first but sorted last: the order must come from the sorting order, not from
    // creation.
    engine::GameObject* dialog = MakeCanvas("dialog", 5);
    engine::GameObject* home = MakeCanvas("home", 0);
    MakeButton("Start", home, 0, 0, 100, 100);
    MakeButton("Close", home, 100, 100, 100, 100);
    MakeButton("Close", dialog, 500, 500, 200, 100);
    MakeButton("Ok", dialog, 0, 800, 100, 100)->SetInteractable(false);  // still an element
    MakeRect("Title", dialog, {0, 0}, {100, 100});                       // takes no pointer

    EXPECT_EQ(engine::ActiveUiElementNames(engine.ui()),
              (std::vector<std::string>{"Start", "Close", "Close", "Ok"}));
    const std::optional<engine::UiRect> close = engine::FindActiveUiElement(engine.ui(), "Close");
    ASSERT_TRUE(close.has_value());
    EXPECT_EQ(close->center(), (engine::Vec2{600, 550})) << "the dialog's, drawn on top";

    // Disabling the canvas component takes all its elements out of both queries, and "Close" falls
    // through to the one beneath.
    dialog->GetComponent<engine::Canvas>()->SetEnabled(false);
    EXPECT_EQ(engine::ActiveUiElementNames(engine.ui()), (std::vector<std::string>{"Start", "Close"}));
    EXPECT_EQ(engine::FindActiveUiElement(engine.ui(), "Close")->center(), (engine::Vec2{150, 150}));
    EXPECT_FALSE(engine::FindActiveUiElement(engine.ui(), "Ok").has_value());
}

}  // namespace
