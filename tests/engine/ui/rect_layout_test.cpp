/*
 * Checks how anchors, pivot, offset, size and scale become a rectangle on screen, first as plain
 * values and then on live objects. The table test resolves each layout inside the whole canvas and
 * compares the design rectangle. The fixture tests build a canvas with nested objects and read
 * rect() after each change, so later expectations rest on the earlier changes. Layout offsets
 * count y up from the anchors, while expected rectangles count y down from the top of the screen.
 */
#include <gtest/gtest.h>

#include "engine/ui/grid_layout_group.h"
#include "engine/ui/ui_placement.h"
#include "ui_fixture.h"

using engine::UiLayout;
using engine::UiRect;
using engine::Vec2;

namespace {

// The braces of a layout hold lower anchor, upper anchor, pivot, offset, size and scale. The size
// is added to the span between the anchors: anchors 0 and 1 across 1080 with a size of -40 give a
// width of 1040.
struct LayoutCase {
    const char* name;
    UiLayout layout;
    UiRect expected;  // on screen, y down
};

// The parent is the whole 1080 x 1920 design area.
const LayoutCase kCases[] = {
    {"centred point anchors",
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {1, 1}},
     {490, 935, 100, 50}},
    {"offset up is smaller screen y",
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 100}, {100, 50}, {1, 1}},
     {500, 835, 100, 50}},
    {"top-left corner, pivot top-left",
     {{0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 100}, {1, 1}},
     {20, 30, 200, 100}},
    {"bottom-right, pivot bottom-right",
     {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {300, 80}, {1, 1}},
     {780, 1840, 300, 80}},
    {"stretch all with margins",
     {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}, {1, 1}},
     {20, 50, 1040, 1820}},
    {"stretch width along the top",
     {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 120}, {1, 1}},
     {0, 10, 1080, 120}},
    {"pivot decides where a stretch offset lands",
     {{0, 0}, {1, 0}, {0, 0}, {5, 5}, {-100, 50}, {1, 1}},
     {5, 1865, 980, 50}},
    {"scale about the pivot",
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100}, {2, 0.5f}},
     {540, 910, 200, 50}},
    {"mirrored scale stays a positive rect",
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {-1, 1}},
     {490, 940, 100, 40}},
};

}  // namespace

TEST(UiPlacement, ResolvesAnchorsPivotAndScaleInsideTheDesignArea) {
    for (const LayoutCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const UiRect r = engine::ResolvePlacement(engine::CanvasPlacement(), c.layout).ToDesignRect();
        // Comparing field by field tolerates float rounding and shows which side is off.
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.width, c.expected.width);
        EXPECT_FLOAT_EQ(r.height, c.expected.height);
    }
}

TEST(UiPlacement, FitPreservingAspectCentresTheContent) {
    // The smaller ratio decides: 200/50 = 4 and 100/50 = 2 give 100 x 100, and the 100 left over
    // in width is split into 50 on either side.
    EXPECT_EQ(engine::FitPreservingAspect({0, 0, 200, 100}, {50, 50}), (UiRect{50, 0, 100, 100}));
    EXPECT_EQ(engine::FitPreservingAspect({10, 10, 100, 300}, {20, 10}), (UiRect{10, 135, 100, 50}));
    // A content without width has no aspect to keep, so the whole box comes back.
    EXPECT_EQ(engine::FitPreservingAspect({0, 0, 40, 40}, {0, 10}), (UiRect{0, 0, 40, 40}));
}

class RectTransformTest : public UiFixture {};

TEST_F(RectTransformTest, NestedRectsFollowTheirParentsPlacementAndScale) {
    engine::GameObject* canvas = MakeCanvas("canvas", 0);
    // A 400 x 200 panel with its pivot at its top-left, 100 px right and 200 px down from the
    // canvas's top-left corner.
    engine::RectTransform* panel = MakeRect("panel", canvas, {100, -200}, {400, 200});
    panel->SetAnchors({0, 1}, {0, 1});
    panel->SetPivot({0, 1});
    EXPECT_EQ(panel->rect(), (UiRect{100, 200, 400, 200}));

    // A plain object between them passes the panel's rect on.
    engine::GameObject* group = engine.CreateObject("group", &panel->gameObject());
    engine::RectTransform* child = MakeRect("child", group, {0, 0}, {-20, -20});
    child->SetAnchors({0.5f, 0}, {1, 1});  // right half, 10 px margin
    // The right half of the panel starts at x = 100 + 200 and is 200 wide; the size of -20 takes
    // 10 off each side, hence 310 and 180.
    EXPECT_EQ(child->rect(), (UiRect{310, 210, 180, 180}));
    EXPECT_FLOAT_EQ(child->size().x, 180);

    // Scaling the panel about its top-left pivot scales the child with it.
    panel->gameObject().SetLocalScale({0.5f, 0.5f, 1});
    // The child began 210 right of and 10 below the panel's pivot at (100, 200); halved, that is
    // 105 and 5.
    EXPECT_EQ(child->rect(), (UiRect{205, 205, 90, 90}));
    EXPECT_FLOAT_EQ(child->size().x, 180) << "the size is before scales";

    // The anchored position is the object's local position.
    child->gameObject().SetLocalPosition({20, 0, 0});
    EXPECT_EQ(child->anchoredPosition(), (Vec2{20, 0}));
    // The 20 units are in the panel's scaled space, so the child moves only 10 on screen.
    EXPECT_EQ(child->rect(), (UiRect{215, 205, 90, 90}));
}

TEST_F(RectTransformTest, SetSizeAccountsForStretchedAnchors) {
    engine::GameObject* canvas = MakeCanvas("canvas", 0);
    engine::RectTransform* bar = MakeRect("bar", canvas, {0, 0}, {0, 0});
    bar->SetAnchors({0, 0.5f}, {1, 0.5f});
    bar->SetSize({800, 60});
    // SetSize takes the wanted size and stores the difference from the anchor span: 800 - 1080 =
    // -280 across, while the point anchors in y leave 60 as it is.
    EXPECT_EQ(bar->sizeDelta(), (Vec2{-280, 60}));
    EXPECT_EQ(bar->rect(), (UiRect{140, 930, 800, 60}));
    bar->SetHeight(100);
    EXPECT_EQ(bar->rect(), (UiRect{140, 910, 800, 100}));
}

TEST_F(RectTransformTest, GridLaysOutActiveChildrenRowByRowFromTheTopLeft) {
    engine::GameObject* canvas = MakeCanvas("canvas", 0);
    engine::RectTransform* grid = MakeRect("grid", canvas, {0, 0}, {600, 600});  // top-left at (240, 660)
    auto* layout = grid->gameObject().AddComponent<engine::GridLayoutGroup>();
    layout->SetCellSize({100, 80});
    layout->SetSpacing({10, 20});
    layout->SetPadding({5, 15});
    layout->SetConstraintCount(3);
    std::vector<engine::RectTransform*> cells;
    for (int i = 0; i < 6; ++i) cells.push_back(MakeRect("cell", &grid->gameObject(), {0, 0}, {1, 1}));
    cells[1]->gameObject().SetActive(false);
    cells[2]->SetPivot({0, 0});  // the pivot does not move the cell
    // The cells were made 1 x 1 at the centre; Apply gives them size and place. Columns are 100 +
    // 10 apart, rows 80 + 20, counted from (240 + 5, 660 + 15). The inactive child takes no place,
    // so cell 3 ends the first row.
    layout->Apply();

    const UiRect expected[] = {{245, 675, 100, 80}, {},
                               {355, 675, 100, 80}, {465, 675, 100, 80},
                               {245, 775, 100, 80}, {355, 775, 100, 80}};
    for (int i = 0; i < 6; ++i) {
        if (i == 1) continue;
        SCOPED_TRACE(i);
        EXPECT_EQ(cells[static_cast<size_t>(i)]->rect(), expected[i]);
    }

    // Re-activating the skipped child reflows the grid after the updates of the next frame.
    cells[1]->gameObject().SetActive(true);
    Step();
    EXPECT_EQ(cells[1]->rect(), (UiRect{355, 675, 100, 80}));
    // With all six active, cell 5 moves from the second to the third column of row two: 245 + 2 *
    // 110 = 465.
    EXPECT_EQ(cells[5]->rect(), (UiRect{465, 775, 100, 80}));
}
