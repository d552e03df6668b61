/*
 * Checks what the UI helpers build when optional arguments are given or left out: pivots, pointer
 * handling, slice borders and button transitions. Each test creates its widgets under one root
 * object and reads their properties back at once, without stepping a frame. Where variants are
 * compared, a table holds the finished widgets beside the values expected of them.
 */
#include "framework/ui_build.h"

#include <gtest/gtest.h>

#include "engine/engine_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

class UiBuild : public EngineFixture {
protected:
    // Can use engine here because the base fixture is constructed before this member.
    engine::GameObject* root = engine.CreateObject("Root");
    // Leaves the pivot argument out, so these rects get the default pivot.
    engine::GameObject* Rect(const char* name) {
        return vf::ui::MakeRect(engine, root, name, {0, 1}, {10, -20}, {300, 100});
    }
};

TEST_F(UiBuild, ImagesTakePointersUnlessToldAndKeepTheirSliceBorder) {
    struct Case {
        const char* name;
        engine::Image* image;
        bool takesPointers;
        float sliceLeft;
    } cases[] = {
        {"default", vf::ui::AddImage(*Rect("A"), "btn_wide"), true, 60},
        {"tinted", vf::ui::AddImage(*Rect("B"), "", {0, 0, 0, 0.5f}), true, 0},
        {"passing", vf::ui::AddImage(*Rect("C"), "btn_wide_pressed", vf::ui::Pointers::Pass), false, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.image->raycastTarget(), c.takesPointers);
        EXPECT_EQ(c.image->sliceBorder().left, c.sliceLeft);
    }
    // The alpha passed in arrives unchanged; 0.5 is exact in binary, so no tolerance is needed.
    EXPECT_EQ(cases[1].image->color().a, 0.5f);
}

TEST_F(UiBuild, RectsPlaceTheirPivotAtThePosition) {
    auto* centred = Rect("Centred")->GetComponent<engine::RectTransform>();
    // With the pivot on the lower edge, a position of 40 and a height of 60 make the rect reach
    // from 40 to 100 above its anchor.
    auto* bottom = vf::ui::MakeRect(engine, root, "Bottom", {0.5f, 0}, {0, 40}, {80, 60}, {0.5f, 0})
                       ->GetComponent<engine::RectTransform>();
    EXPECT_EQ(centred->pivot().y, 0.5f);
    EXPECT_EQ(bottom->pivot().y, 0.0f);
    EXPECT_EQ(bottom->anchoredPosition().y, 40.0f);
    EXPECT_EQ(bottom->sizeDelta().x, 80.0f);
}

TEST_F(UiBuild, ButtonsHaveTheLookTheirKindCallsFor) {
    // Filled in by MakeWideButton while the table below is being initialised, so it has to be
    // declared before the table.
    engine::Text* label = nullptr;
    struct Case {
        const char* name;
        engine::Button* button;
        engine::Button::Transition transition;
    } cases[] = {
        {"tinted", vf::ui::AddButton(*Rect("Tinted"), "icon_close"), engine::Button::Transition::ColorTint},
        {"plain", vf::ui::AddPlainButton(*Rect("Plain"), "btn_left"), engine::Button::Transition::None},
        {"wide", vf::ui::MakeWideButton(engine, root, "Wide", {0, 0}, {340, 134}, &label),
         engine::Button::Transition::SpriteSwap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.button->transition(), c.transition);
        // Holds for the plain button too: having no transition does not take away its graphic or
        // its pointer handling.
        EXPECT_TRUE(c.button->targetGraphic()->raycastTarget());
    }
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->gameObject().name(), "Label");
    EXPECT_EQ(label->rasterKey().fontSize, 44);
    EXPECT_TRUE(label->bold());
    // The button is 340 wide, so the label leaves 40 of its width free.
    EXPECT_EQ(label->gameObject().GetComponent<engine::RectTransform>()->sizeDelta().x, 300.0f);
    EXPECT_EQ(cases[2].button->targetGraphic()->sliceBorder().bottom, 66.0f);
}

}  // namespace
