/*
 * Builds small trees of layout groups, ticks a frame so that the layout runs, and compares the
 * resulting rectangles with sums worked out by hand. Child makes leaves with preferred sizes, and
 * OnScreen turns a laid out object into a screen rectangle. The y axis points up, so vertical
 * positions are checked at the top edge, counted down from the screen height of 400. Axis 0 is
 * horizontal and axis 1 vertical in the calls that take an axis.
 */
#include <gtest/gtest.h>

#include "platform/text/TextLayout.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "UiFixture.h"

namespace korvan::ui::tests {
namespace {

// A negative size leaves that axis unset on the LayoutElement, so the object asks for nothing
// there.
engine::Ref<engine::GameObject> Child(RectTransform& parent, const std::string& name, float preferredW, float preferredH) {
    auto object = MakeUiObject(name, &parent);
    auto element = object->AddComponent<LayoutElement>();
    if (preferredW >= 0) element->SetPreferredWidth(preferredW);
    if (preferredH >= 0) element->SetPreferredHeight(preferredH);
    return object;
}

// Lower left corner and size on the screen.
Rect OnScreen(const engine::GameObject& object) {
    // Corner 0 is the lower left and corner 2 the upper right, so their difference is the size as
    // long as the object is not rotated.
    const auto c = RectOf(object).GetWorldCorners();
    return Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

TEST(LayoutTest, NestedVerticalHorizontalAndGridGroups) {
    UiFixture ui(400, 400);
    auto column = MakeUiObject("column", &ui.Root());
    RectTransform& columnRect = RectOf(*column);
    columnRect.SetAnchorMin({0, 1});
    columnRect.SetAnchorMax({0, 1});
    // With anchors and pivot at the top left, the column grows downwards when its height is
    // fitted, and its top stays at y 400.
    columnRect.SetPivot({0, 1});
    columnRect.SetAnchoredPosition({0, 0});
    columnRect.SetSizeDelta({300, 0});
    auto vertical = column->AddComponent<VerticalLayoutGroup>();
    vertical->SetPadding({10, 10, 10, 10});
    vertical->SetSpacing(5);
    vertical->SetChildForceExpand(1, false);
    column->AddComponent<SizeToContent>()->SetFit(1, FitMode::PreferredSize);

    auto row = MakeUiObject("row", &columnRect);
    auto horizontal = row->AddComponent<HorizontalLayoutGroup>();
    horizontal->SetSpacing(4);
    horizontal->SetChildForceExpand(0, false);
    for (const char* name : {"a", "b", "c"}) Child(RectOf(*row), name, 50, 20);

    auto gridObject = MakeUiObject("grid", &columnRect);
    auto grid = gridObject->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({40, 30});
    grid->SetSpacing({2, 2});
    grid->SetConstraint(GridConstraint::FixedColumnCount, 3);
    for (int i = 0; i < 5; ++i) MakeUiObject("cell" + std::to_string(i), &RectOf(*gridObject));

    auto leaf = Child(columnRect, "leaf", -1, 25);
    ui.Frame();

    // Top padding, row, spacing, grid, spacing, leaf and bottom padding add up to 137. The grid's
    // 62 comes from five cells in three columns, which make two rows: 30 + 2 + 30.
    EXPECT_FLOAT_EQ(columnRect.Size().y, 10 + 20 + 5 + 62 + 5 + 25 + 10);
    const Rect rowRect = OnScreen(*row);
    // The row is stretched to the column's inner width, 300 - 10 - 10, although its children ask
    // for only 3 * 50 + 2 * 4 = 158.
    EXPECT_FLOAT_EQ(rowRect.width, 280);
    EXPECT_FLOAT_EQ(rowRect.height, 20);
    EXPECT_FLOAT_EQ(rowRect.x, 10);
    EXPECT_FLOAT_EQ(rowRect.YMax(), 400 - 10);
    const Rect b = OnScreen(RectOf(*row).GetTransform().GetChild(1).GetGameObject());
    // One child and one gap precede b, 50 + 4. Without forced expansion it keeps its 50 and the
    // row's spare width stays empty.
    EXPECT_FLOAT_EQ(b.x, 10 + 54);
    EXPECT_FLOAT_EQ(b.width, 50);

    const Rect gridRect = OnScreen(*gridObject);
    EXPECT_FLOAT_EQ(gridRect.height, 62);
    EXPECT_FLOAT_EQ(gridRect.YMax(), 400 - 10 - 20 - 5);
    // Index 4 falls in the second column and second row, so it is shifted by one cell and one gap
    // each way: 40 + 2 across and 30 + 2 down.
    const Rect cell4 = OnScreen(RectOf(*gridObject).GetTransform().GetChild(4).GetGameObject());
    EXPECT_FLOAT_EQ(cell4.x, 10 + 42);
    EXPECT_FLOAT_EQ(cell4.YMax(), gridRect.YMax() - 32);
    EXPECT_FLOAT_EQ(cell4.width, 40);
    EXPECT_FLOAT_EQ(OnScreen(*leaf).height, 25);

    // A hidden child leaves the layout on the next frame.
    row->SetActive(false);
    ui.Frame();
    // The row takes its spacing with it: 137 - 20 - 5 = 112.
    EXPECT_FLOAT_EQ(columnRect.Size().y, 10 + 62 + 5 + 25 + 10);
}

TEST(LayoutTest, FlexibleChildrenShareTheRoomAndTextsReportTheirSizes) {
    UiFixture ui(400, 400);
    auto rowObject = MakeUiObject("row", &ui.Root());
    UiFixture::Place(RectOf(*rowObject), 0, 0, 300, 50);
    auto row = rowObject->AddComponent<HorizontalLayoutGroup>();
    row->SetChildForceExpand(0, false);
    auto fixed = Child(RectOf(*rowObject), "fixed", 100, -1);
    auto flexible = Child(RectOf(*rowObject), "flexible", 20, -1);
    flexible->GetComponent<LayoutElement>()->SetFlexibleWidth(1);
    ui.Frame();
    EXPECT_FLOAT_EQ(OnScreen(*fixed).width, 100);
    // The preferred widths use 100 + 20 of the 300, and the 180 left over go to the only child
    // with a flexible width: 20 + 180.
    EXPECT_FLOAT_EQ(OnScreen(*flexible).width, 200);

    text::FontFamily fixedMetrics{"Layout Fixed", text::MakeFixedMetricsFace(), nullptr, {}};
    text::Fonts::Register(fixedMetrics);
    auto label = MakeUiObject("label", &RectOf(*rowObject))->AddComponent<Text>();
    label->SetFont("Layout Fixed");
    label->SetFontSize(10);
    label->SetText("aaaa bbbb cccc");
    // 14 characters at 5 units each make 70. At a width of 45 the nine characters of "aaaa bbbb"
    // just fit, so "cccc" wraps and two lines of 10 give 20. No frame runs before these reads.
    EXPECT_FLOAT_EQ(label->PreferredWidth(), 70);
    EXPECT_FLOAT_EQ(label->PreferredHeightAt(45), 20);
    EXPECT_FLOAT_EQ(GetLayoutSizes(RectOf(label->GetGameObject()), 0).preferred, 70);
}

}  // namespace
}  // namespace korvan::ui::tests
