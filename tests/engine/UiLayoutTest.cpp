// Layout groups, layout elements, size fitting and when layout runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/backend/headless/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

// A 1:1 canvas on a 1080×1920 screen; rectangles are placed from their parent's bottom-left corner.
class UiLayoutTest : public ::testing::Test {
protected:
    // The screen size is static state, so it is set again before each test rather than taken from
    // whatever ran earlier.
    void SetUp() override { Screen::SetSize(1080, 1920); }

    static RectTransform& MakeCanvas(Scene& s) {
        GameObject& o = CreateUiObject(s, "Canvas");
        o.AddComponent<Canvas>().SetScaleMode(CanvasScaleMode::ConstantPixelSize);
        return *GetRectTransform(o);
    }
    // Both anchors sit on one point, so the size delta is the size itself and does not depend on
    // the parent.
    static RectTransform& Box(Transform& parent, float x, float y, float w, float h, const char* name = "box") {
        GameObject& o = CreateUiObject(name, &parent);
        RectTransform& r = *GetRectTransform(o);
        r.SetAnchors({0, 0}, {0, 0});
        r.SetPivot({0, 0});
        r.SetAnchoredPosition({x, y});
        r.SetSizeDelta({w, h});
        o.AddComponent<Image>();
        return r;
    }
};

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

// Compares the transform's own size, leaving out where it stands on the screen.
void ExpectSize(const RectTransform& r, float w, float h) {
    EXPECT_FLOAT_EQ(r.size().x, w);
    EXPECT_FLOAT_EQ(r.size().y, h);
}

}  // namespace

TEST_F(UiLayoutTest, VerticalGroupStacksChildrenFromTheTop) {
    using Children = std::vector<RectTransform*>;
    using Group = VerticalLayoutGroup;
    struct Case {
        const char* name;
        // Runs after the scene is built and before the first step, so its changes are part of the
        // first layout that is checked.
        std::function<void(VerticalLayoutGroup&, Children&)> setUp;
        std::vector<Rect> expected;  // screen rectangles of the three children
    };
    // Group at (0, 0) 400×1000; children 200 wide and 100, 50 and 80 high; padding top 20, left 5.
    const Case cases[] = {
        {"spacing from the upper left", [](Group&, Children&) {},
         {{5, 880, 200, 100}, {5, 820, 200, 50}, {5, 730, 200, 80}}},
        {"centred block",
         [](Group& g, Children&) { g.SetChildAlignment(TextAnchor::MiddleCenter); },
         // 270 of content (with padding) in 1000: starts 20 + 730 / 2 from the top.
         {{102.5f, 515, 200, 100}, {102.5f, 455, 200, 50}, {102.5f, 365, 200, 80}}},
        {"controlled and expanded heights share the space",
         [](Group& g, Children&) {
             // The children ask for no height of their own, so they share what is left: 1000 − 20
             // padding − 2 × 10 spacing = 960, or 320 each.
             g.SetChildControlHeight(true);
             g.SetChildForceExpandHeight(true);
         },
         {{5, 660, 200, 320}, {5, 330, 200, 320}, {5, 0, 200, 320}}},
        {"controlled width fills the inner width",
         [](Group& g, Children& children) {
             g.SetChildControlWidth(true);
             // Only this child asks for a share of the inner width, 400 − 5 = 395. The other two
             // are controlled as well but ask for nothing, so their width becomes 0.
             children[0]->gameObject().AddComponent<LayoutElement>().SetFlexibleWidth(1);
         },
         {{5, 880, 395, 100}, {5, 820, 0, 50}, {5, 730, 0, 80}}},
        {"an inactive child leaves no gap",
         [](Group&, Children& children) { children[1]->gameObject().SetActive(false); },
         {{5, 880, 200, 100}, {0, 0, 0, 0}, {5, 790, 200, 80}}},
        {"a child that ignores layout keeps its own place",
         [](Group&, Children& children) { children[1]->gameObject().AddComponent<LayoutElement>().SetIgnoreLayout(true); },
         {{5, 880, 200, 100}, {0, 0, 200, 50}, {5, 790, 200, 80}}},
        {"preferred heights from layout elements",
         [](Group& g, Children& children) {
             g.SetChildControlHeight(true);
             // Replaces the spacing of 10 set with the scene, so the tops step down by 60 alone:
             // 920, 860, 800.
             g.SetSpacing(0);
             // With heights under control, the 60 wins over the 100, 50 and 80 that the boxes were
             // made with.
             for (RectTransform* c : children) c->gameObject().AddComponent<LayoutElement>().SetPreferredHeight(60);
         },
         {{5, 920, 200, 60}, {5, 860, 200, 60}, {5, 800, 200, 60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        std::vector<RectTransform*> children;
        VerticalLayoutGroup* group = nullptr;
        h.BuildScene([&](Scene& s) {
            RectTransform& g = Box(MakeCanvas(s), 0, 0, 400, 1000, "group");
            group = &g.gameObject().AddComponent<VerticalLayoutGroup>();
            group->SetSpacing(10);
            // Left comes first and top third. In the plain case the first child starts at 1000 −
            // 20 − 100 = 880 and the second at 880 − 10 − 50 = 820. Centring across also stays
            // inside the padding: 5 + (395 − 200) / 2 = 102.5.
            group->SetPadding({5, 0, 20, 0});
            // All three start at the same corner, so any stacking is the group's work.
            for (float height : {100.0f, 50.0f, 80.0f}) children.push_back(&Box(g, 0, 0, 200, height));
        });
        c.setUp(*group, children);
        h.Step();
        for (size_t i = 0; i < children.size(); ++i) {
            SCOPED_TRACE(i);
            // An inactive child is not laid out, so the zeros listed for it are not compared.
            if (!children[i]->gameObject().activeInHierarchy()) continue;
            ExpectRect(children[i]->ScreenRect(), c.expected[i]);
        }
    }
}

TEST_F(UiLayoutTest, HorizontalGroupGivesLeftoverSpaceToFlexibleChildren) {
    Harness h;
    std::vector<RectTransform*> children;
    h.BuildScene([&](Scene& s) {
        RectTransform& g = Box(MakeCanvas(s), 40, 100, 1000, 120, "row");
        auto& row = g.gameObject().AddComponent<HorizontalLayoutGroup>();
        row.SetChildControlWidth(true);
        row.SetChildControlHeight(true);
        // The children are made with no height and ask for none; expansion is what stretches them
        // to the row's 120.
        row.SetChildForceExpandHeight(true);
        row.SetSpacing(20);
        const float preferred[] = {100, 200, 60};
        // Shares of the leftover, not widths: of 600, one part in four is 150, so the middle child
        // gets 200 + 150 = 350 and the last 60 + 450 = 510.
        const float flexible[] = {0, 1, 3};
        for (int i = 0; i < 3; ++i) {
            RectTransform& c = Box(g, 0, 0, 0, 0);
            auto& e = c.gameObject().AddComponent<LayoutElement>();
            e.SetPreferredWidth(preferred[i]);
            e.SetFlexibleWidth(flexible[i]);
            children.push_back(&c);
        }
    });
    h.Step();
    // 360 preferred + 40 spacing leaves 600: a quarter to the middle child, three quarters to the last.
    ExpectRect(children[0]->ScreenRect(), {40, 100, 100, 120});
    ExpectRect(children[1]->ScreenRect(), {160, 100, 350, 120});
    // 530 + 510 = 1040, which is the right edge of the row at 40 + 1000, so no space is lost.
    ExpectRect(children[2]->ScreenRect(), {530, 100, 510, 120});
    // The row's own preferred width is what its children and spacing need, not the 1000 it was
    // given.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(*children[0]->parentRect()), 400.0f);
}

TEST_F(UiLayoutTest, GridPlacesCellsByColumnsAndStartCorner) {
    struct Case {
        const char* name;
        std::function<void(GridLayoutGroup&)> setUp;
        // The child whose rectangle is checked, counted in sibling order from 0.
        int index;
        Rect expected;
    };
    // Group 340×1000 at (0, 0); 7 cells of 100×50, spacing 10×5, three columns.
    const Case cases[] = {
        {"first cell", [](GridLayoutGroup&) {}, 0, {0, 950, 100, 50}},
        {"wraps after the third column", [](GridLayoutGroup&) {}, 3, {0, 895, 100, 50}},
        {"last cell", [](GridLayoutGroup&) {}, 6, {0, 840, 100, 50}},
        {"middle of the second row", [](GridLayoutGroup&) {}, 4, {110, 895, 100, 50}},
        {"columns from the width", [](GridLayoutGroup& g) { g.SetConstraint(GridConstraint::Flexible); }, 4,
         {110, 895, 100, 50}},
        {"two fixed columns", [](GridLayoutGroup& g) { g.SetConstraintCount(2); }, 4, {0, 840, 100, 50}},
        {"fixed row count", [](GridLayoutGroup& g) {
             // Seven cells in two rows need four columns, so cell 6 lands in the second row, third
             // column: x = 2 × 110 = 220, y = 950 − 55 = 895.
             g.SetConstraint(GridConstraint::FixedRowCount);
             g.SetConstraintCount(2);
         },
         6, {220, 895, 100, 50}},
        {"upper right", [](GridLayoutGroup& g) { g.SetStartCorner(GridCorner::UpperRight); }, 0, {220, 950, 100, 50}},
        {"lower left", [](GridLayoutGroup& g) { g.SetStartCorner(GridCorner::LowerLeft); }, 0, {0, 840, 100, 50}},
        {"vertical start axis", [](GridLayoutGroup& g) { g.SetStartAxis(GridAxis::Vertical); }, 4, {110, 895, 100, 50}},
        {"vertical start axis, first column", [](GridLayoutGroup& g) { g.SetStartAxis(GridAxis::Vertical); }, 2,
         {0, 840, 100, 50}},
        {"centred block",
         [](GridLayoutGroup& g) { g.SetChildAlignment(TextAnchor::UpperCenter); g.SetConstraintCount(2); }, 0,
         {65, 950, 100, 50}},
    };
    // A fresh harness and grid for each case keep one case's settings out of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        std::vector<RectTransform*> cells;
        GridLayoutGroup* grid = nullptr;
        h.BuildScene([&](Scene& s) {
            RectTransform& g = Box(MakeCanvas(s), 0, 0, 340, 1000, "grid");
            grid = &g.gameObject().AddComponent<GridLayoutGroup>();
            grid->SetCellSize({100, 50});
            grid->SetSpacing({10, 5});
            grid->SetConstraint(GridConstraint::FixedColumnCount);
            // Three columns take 3 × 100 + 2 × 10 = 320 of the 340, and a fourth would need 430,
            // so the flexible case also ends up with three. The upper right corner is that of the
            // cell block: cell 0 goes to x = 220, not 240.
            grid->SetConstraintCount(3);
            // Made at 10×10, so the expected 100×50 can only come from the grid's cell size.
            for (int i = 0; i < 7; ++i) cells.push_back(&Box(g, 0, 0, 10, 10));
        });
        // Seven cells in three columns make three rows. A vertical start axis fills downwards
        // first, so cell 2 ends the first column and cell 4 is the middle of the second. With two
        // columns the block is 210 wide, and centring it leaves (340 − 210) / 2 = 65 on the left.
        c.setUp(*grid);
        h.Step();
        ExpectRect(cells[static_cast<size_t>(c.index)]->ScreenRect(), c.expected);
    }
}

TEST_F(UiLayoutTest, SizeFitterFollowsTextAndNestedGroups) {
    Harness h;
    Text* label = nullptr;
    RectTransform* badge = nullptr;
    RectTransform* column = nullptr;
    h.BuildScene([&](Scene& s) {
        RectTransform& canvas = MakeCanvas(s);
        column = &Box(canvas, 0, 0, 10, 10, "column");
        auto& v = column->gameObject().AddComponent<VerticalLayoutGroup>();
        v.SetChildControlWidth(true);
        v.SetChildControlHeight(true);
        v.SetPadding({10, 10, 10, 10});
        // The group works out what the column needs and the fitter applies it to the column
        // itself, in place of the 10×10 it was made with.
        auto& fit = column->gameObject().AddComponent<ContentSizeFitter>();
        fit.SetHorizontalFit(FitMode::PreferredSize);
        fit.SetVerticalFit(FitMode::PreferredSize);
        badge = &Box(*column, 0, 0, 0, 0, "badge");
        // The row hands its text's preferred size up to the column, which is thus sized by a
        // grandchild.
        auto& row = badge->gameObject().AddComponent<HorizontalLayoutGroup>();
        row.SetChildControlWidth(true);
        row.SetChildControlHeight(true);
        GameObject& text = CreateUiObject("label", badge);
        label = &text.AddComponent<Text>();
        label->SetFontSize(20);
        label->SetText("Hello");
    });
    h.Step();
    // "Hello" at 20: 5 × 20 × 0.55 = 55 wide, 24 high; the column adds 10 around it.
    EXPECT_FLOAT_EQ(label->preferredWidth(), 55.0f);
    EXPECT_FLOAT_EQ(badge->size().x, 55.0f);
    ExpectSize(*column, 75, 44);

    label->SetText("Hello, world");
    ExpectSize(*column, 75, 44);  // laid out before the next draw, not at once
    h.Step();
    // Twelve characters at 11 each are 132, plus 10 of padding on either side.
    EXPECT_FLOAT_EQ(column->size().x, 12 * 20 * 0.55f + 20);

    label->SetText("Hi\nthere");  // widest line 5, two lines
    // Lays the column out right away, so the new size can be read without stepping a frame.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*column);
    // "there" is 5 × 11 = 55 wide, plus 20 of padding; two lines of 24 plus 20 make 68.
    ExpectSize(*column, 75, 68);
}

TEST_F(UiLayoutTest, TextScaleGrowsMeasuredAndDrawnTextFromTheNextLayout) {
    Harness h;
    Text* label = nullptr;
    RectTransform* column = nullptr;
    h.BuildScene([&](Scene& s) {
        column = &Box(MakeCanvas(s), 0, 0, 10, 10, "column");
        auto& fit = column->gameObject().AddComponent<ContentSizeFitter>();
        fit.SetHorizontalFit(FitMode::PreferredSize);
        auto& v = column->gameObject().AddComponent<VerticalLayoutGroup>();
        v.SetChildControlWidth(true);
        label = &CreateUiObject("label", column).AddComponent<Text>();
        label->SetFontSize(20);
        label->SetText("Hello");
    });
    h.Step();
    // Rebuilds the draw list and looks for the label in it. A label that is not drawn gives 0,
    // which fails the comparisons below.
    const auto drawnFontSize = [&] {
        std::vector<UiDrawItem> items;
        BuildUiDrawList(items);
        for (const UiDrawItem& item : items)
            if (item.graphic == label) return item.fontSize;
        return 0.0f;
    };
    EXPECT_FLOAT_EQ(column->size().x, 55.0f);
    EXPECT_FLOAT_EQ(drawnFontSize(), 20.0f);

    // Changing the scale has to bring about a new layout on its own, as neither the text nor its
    // font size is touched.
    h.engine().GetSystem<UiSystem>().SetTextScale(1.25f);
    EXPECT_EQ(label->fontSize(), 20);  // the set size stays
    h.Step();
    // The measured width grows by the same factor as the drawn font, 55 to 68.75 and 20 to 25, so
    // the fitted column still holds its text.
    EXPECT_FLOAT_EQ(column->size().x, 55.0f * 1.25f);
    EXPECT_FLOAT_EQ(drawnFontSize(), 25.0f);
}

TEST_F(UiLayoutTest, ChildrenSwitchedOnOrOffOrAddedAtRunTimeAreLaidOutNextFrame) {
    Harness h;
    RectTransform* list = nullptr;
    h.BuildScene([&](Scene& s) {
        list = &Box(MakeCanvas(s), 0, 0, 200, 1000, "list");
        list->gameObject().AddComponent<VerticalLayoutGroup>();
    });
    // Created outside the scene build. "plain" has nothing but its RectTransform, which never got
    // an enable hook: switching it off is noticed by the group itself.
    RectTransform& a = Box(*list, 0, 0, 200, 100, "a");
    RectTransform& plain = *GetRectTransform(CreateUiObject("plain", list));
    RectTransform& b = Box(*list, 0, 0, 200, 100, "b");
    h.Step();
    // "plain" keeps its default height of 100: 1000 − 100 for "a" − 100 = 800, which puts "b" at
    // 700.
    EXPECT_FLOAT_EQ(plain.ScreenRect().y, 800.0f);
    EXPECT_FLOAT_EQ(b.ScreenRect().y, 700.0f);
    plain.gameObject().SetActive(false);
    h.Step();
    // "b" moves up into the place that was freed.
    EXPECT_FLOAT_EQ(b.ScreenRect().y, 800.0f);
    plain.gameObject().SetActive(true);
    // Made in the same frame as the switch back on, so one layout has to take in both changes. The
    // order is then plain, b, a.
    a.SetAsLastSibling();
    h.Step();
    EXPECT_FLOAT_EQ(plain.ScreenRect().y, 900.0f);
    EXPECT_FLOAT_EQ(b.ScreenRect().y, 800.0f);
    EXPECT_FLOAT_EQ(a.ScreenRect().y, 700.0f);
}
