// Anchored placement under canvas scaling, conversions, image fill and the draw list.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/backend/headless/TouchScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiInputDispatcher.h"

using namespace engine;

namespace {

// Sets placement fields on UI objects and compares the resulting screen rectangles and draw items
// with values worked out by hand. A test builds a scene in a harness, changes it through the
// pointers it kept, and reads back the transform, the canvas or a freshly built draw list. Where
// the screen changes while a scene is alive, a step has to follow so that the canvas takes it up.
// Screen size and safe area are static state shared between tests, so the fixture sets the size
// beforehand and resets both afterwards.
class UiRectTransformTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(1080, 1920); }
    void TearDown() override {
        Screen::SetSize(1080, 1920);
        Screen::SetSafeArea({});
    }
};

// Leaves room for rounding, since these rectangles go through canvas scaling and sometimes
// rotation.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_NEAR(actual.width, expected.width, 1e-3);
    EXPECT_NEAR(actual.height, expected.height, 1e-3);
}

}  // namespace

TEST_F(UiRectTransformTest, AnchorsAndPivotGiveTheScreenRectUnderCanvasScaling) {
    struct ScreenCase {
        int width, height;
        float match;
        float scale;  // expected canvas scale
    };
    // Half the reference resolution scales by 0.5 whatever the match; a taller phone matched on
    // height scales by 2400 / 1920, leaving a canvas 864 units wide.
    const ScreenCase screens[] = {{540, 960, 0.0f, 0.5f}, {1080, 2400, 1.0f, 1.25f}};
    struct Case {
        const char* name;
        std::function<void(RectTransform&)> place;
        // The two screens give canvases of 1080×1920 and 864×1920 units, so only horizontal values
        // differ between the entries.
        Rect canvasRect[2];  // in canvas units, for each screen
    };
    const Case cases[] = {
        {"centred",
         [](RectTransform& r) {
             // Anchors and pivot keep their centred defaults: (1080 − 200) / 2 = 440 and (1920 −
             // 100) / 2 = 910.
             r.SetSizeDelta({200, 100});
         },
         {{440, 910, 200, 100}, {332, 910, 200, 100}}},
        {"top-right corner with a margin",
         [](RectTransform& r) {
             r.SetAnchors({1, 1}, {1, 1});
             r.SetPivot({1, 1});
             // Negative offsets lead inwards from the top-right corner: 1080 − 20 − 100 = 960 and
             // 1920 − 30 − 50 = 1840.
             r.SetAnchoredPosition({-20, -30});
             r.SetSizeDelta({100, 50});
         },
         {{960, 1840, 100, 50}, {744, 1840, 100, 50}}},
        {"bottom bar stretched across",
         [](RectTransform& r) {
             r.SetAnchors({0, 0}, {1, 0});
             r.SetPivot({0.5f, 0});
             r.SetAnchoredPosition({0, 10});
             // Across the stretched axis the delta is added to the parent's width, 1080 − 40 =
             // 1040; along the fixed axis it is the height itself.
             r.SetSizeDelta({-40, 200});
         },
         {{20, 10, 1040, 200}, {20, 10, 824, 200}}},
        {"stretched with edge offsets",
         [](RectTransform& r) {
             r.Stretch();
             r.SetOffsetMin({10, 20});
             // The upper offset counts from the parent's top-right corner, so negative values pull
             // the edges in: the width is 1080 − 10 − 30 = 1040 and the height 1920 − 20 − 40 =
             // 1860.
             r.SetOffsetMax({-30, -40});
         },
         {{10, 20, 1040, 1860}, {10, 20, 824, 1860}}},
        {"pivot away from the centre",
         [](RectTransform& r) {
             r.SetAnchors({0.25f, 0.5f}, {0.25f, 0.5f});
             // With the pivot at its top-left corner, the box hangs right and down from the anchor
             // point: x = 0.25 × 1080 = 270, y = 960 − 80 = 880.
             r.SetPivot({0, 1});
             r.SetSizeDelta({60, 80});
         },
         {{270, 880, 60, 80}, {216, 880, 60, 80}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Canvas* canvas = nullptr;
        RectTransform* rect = nullptr;
        h.BuildScene([&](Scene& s) {
            GameObject& o = CreateUiObject(s, "Canvas");
            canvas = &o.AddComponent<Canvas>();
            rect = GetRectTransform(CreateUiObject("widget", &o.transform()));
        });
        // Placed once, before the loop, so the second screen tests the same fields and not newly
        // set ones.
        c.place(*rect);
        const glm::vec2 anchoredPosition = rect->anchoredPosition();
        const glm::vec2 sizeDelta = rect->sizeDelta();
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(screens[i].width);
            Screen::SetSize(screens[i].width, screens[i].height);
            canvas->SetMatchWidthOrHeight(screens[i].match);
            // The canvas takes up the new screen size and match in this step; the checks below
            // depend on it.
            h.Step();
            const float s = screens[i].scale;
            EXPECT_FLOAT_EQ(canvas->scaleFactor(), s);
            const Rect& e = c.canvasRect[i];
            ExpectRect(rect->ScreenRect(), {e.x * s, e.y * s, e.width * s, e.height * s});
            // The fields stay what was set; only the derived placement follows the screen.
            EXPECT_EQ(rect->anchoredPosition(), anchoredPosition);
            EXPECT_EQ(rect->sizeDelta(), sizeDelta);
            // Screen → local → screen round trip through the rectangle's corners.
            const auto corners = rect->GetWorldCorners();
            glm::vec2 local;
            // Corner 2 is the top right, so the local point must be the rectangle's origin plus
            // its full size.
            ASSERT_TRUE(rect->ScreenPointToLocalPoint(glm::vec2(corners[2]), local));
            EXPECT_NEAR(local.x, rect->rect().x + rect->rect().width, 1e-3);
            EXPECT_NEAR(local.y, rect->rect().y + rect->rect().height, 1e-3);
            EXPECT_TRUE(rect->ContainsScreenPoint(rect->ScreenRect().center()));
        }
    }
}

TEST_F(UiRectTransformTest, ScaleFactorBlendsWidthAndHeight) {
    const glm::vec2 reference = Canvas::REFERENCE_RESOLUTION;
    struct Case {
        glm::vec2 screen;
        float match;
        float expected;
    };
    const Case cases[] = {
        {{1080, 1920}, 0.5f, 1.0f},
        {{540, 960}, 0.5f, 0.5f},
        {{2160, 1920}, 0.0f, 2.0f},
        {{2160, 1920}, 1.0f, 1.0f},
        {{2160, 1920}, 0.5f, std::sqrt(2.0f)},
        {{0, 0}, 0.5f, 1.0f},  // unknown screen size: no scaling rather than a division by zero
    };
    for (const Case& c : cases) {
        // The blend multiplies powers of the two ratios and does not average them: for 2160×1920
        // at 0.5 it is √2 × √1, about 1.41, where an average would give 1.5.
        EXPECT_FLOAT_EQ(Canvas::ComputeScaleFactor(CanvasScaleMode::ScaleWithScreenSize, c.screen, reference, c.match, 1),
                        c.expected);
    }
    // In this mode the last argument is the scale, and the screen at half the reference size has
    // no effect.
    EXPECT_FLOAT_EQ(Canvas::ComputeScaleFactor(CanvasScaleMode::ConstantPixelSize, {540, 960}, reference, 0, 2), 2.0f);
}

TEST_F(UiRectTransformTest, LocalPositionWrittenThroughTransformAndReparentingAreAdopted) {
    Harness h;
    RectTransform* a = nullptr;
    RectTransform* b = nullptr;
    RectTransform* child = nullptr;
    h.BuildScene([&](Scene& s) {
        GameObject& o = CreateUiObject(s, "Canvas");
        o.AddComponent<Canvas>().SetScaleMode(CanvasScaleMode::ConstantPixelSize);
        a = GetRectTransform(CreateUiObject("a", &o.transform()));
        b = GetRectTransform(CreateUiObject("b", &o.transform()));
        child = GetRectTransform(CreateUiObject("child", a));
    });
    a->SetAnchors({0, 0}, {0, 0});
    a->SetAnchoredPosition({200, 300});
    b->SetAnchors({1, 1}, {1, 1});
    b->SetPivot({1, 1});
    child->SetSizeDelta({10, 10});
    h.Step();
    // The child is centred on its parent's centred pivot at (200, 300), so its corner lies 5 lower
    // on both axes.
    ExpectRect(child->ScreenRect(), {195, 295, 10, 10});

    a->SetLocalPosition(a->localPosition() + glm::vec3(5, -5, 0));  // e.g. a position tween
    EXPECT_EQ(a->anchoredPosition(), glm::vec2(205, 295));

    // The parent's move by (5, -5) has already carried the child along, so the position to keep is
    // (200, 290).
    child->SetParent(b);  // keeps the screen position
    ExpectRect(child->ScreenRect(), {200, 290, 10, 10});
    const glm::vec2 underB = child->anchoredPosition();
    // b is 100×100 with its top-right corner at (1080, 1920), so its centre is (1030, 1870), and
    // the child's centre at (205, 295) lies (-825, -1575) from there.
    EXPECT_EQ(underB, glm::vec2(-825, -1575));  // from b's centre, whose pivot is its top-right corner
    child->SetParent(a, false);  // keeps the anchored position
    EXPECT_EQ(child->anchoredPosition(), underB);
    child->SetParent(b, false);
    ExpectRect(child->ScreenRect(), {200, 290, 10, 10});
    b->SetSizeDelta({300, 300});  // children follow a parent's size change at once
    // The growth moves b's centre to (930, 1770). With its offset unchanged, the child's centre
    // goes to (105, 195).
    ExpectRect(child->ScreenRect(), {100, 190, 10, 10});
}

TEST_F(UiRectTransformTest, FillAmountIsClampedToZeroOne) {
    Harness h;
    Image* image = nullptr;
    h.BuildScene([&](Scene& s) { image = &CreateUiObject(s, "bar").AddComponent<Image>(); });
    // NaN fails every ordered comparison, so an ordinary clamp could let it through; here it has
    // to come out as 0.
    const std::pair<float, float> cases[] = {
        {0.25f, 0.25f},
        {-0.5f, 0.0f},
        {1.5f, 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
    };
    for (auto [in, out] : cases) {
        image->SetFillAmount(in);
        EXPECT_EQ(image->fillAmount(), out) << in;
    }
}

TEST_F(UiRectTransformTest, SafeAreaInCanvasUnits) {
    Screen::SetSize(540, 960);
    Screen::SetSafeArea({0, 50, 540, 860});
    Harness h;
    Canvas* canvas = nullptr;
    h.BuildScene([&](Scene& s) { canvas = &CreateUiObject(s, "Canvas").AddComponent<Canvas>(); });
    h.Step();
    // The canvas scale is 0.5, so screen values double: 50 becomes 100 and 860 becomes 1720.
    ExpectRect(canvas->SafeAreaInCanvas(), {0, 100, 1080, 1720});
    glm::vec2 lo, hi;
    // Anchors are fractions of the screen and need no canvas. The upper edge is 50 + 860 = 910 of
    // 960.
    Canvas::SafeAreaAnchors(lo, hi);
    EXPECT_FLOAT_EQ(lo.y, 50.0f / 960.0f);
    EXPECT_FLOAT_EQ(hi.y, 910.0f / 960.0f);
    EXPECT_FLOAT_EQ(hi.x, 1.0f);
}

TEST_F(UiRectTransformTest, DrawListIsBackToFrontWithFinalColours) {
    Harness h;
    Button* button = nullptr;
    CanvasGroup* popupGroup = nullptr;
    Canvas* overlay = nullptr;
    h.BuildScene([&](Scene& s) {
        // The dispatcher turns the scripted touch further down into a press on the button.
        s.CreateObject("EventSystem").AddComponent<UiInputDispatcher>();
        auto makeCanvas = [&](const char* name, int order) -> Canvas& {
            GameObject& o = CreateUiObject(s, name);
            Canvas& c = o.AddComponent<Canvas>();
            c.SetScaleMode(CanvasScaleMode::ConstantPixelSize);
            c.SetSortingOrder(order);
            return c;
        };
        auto image = [](Transform& parent, const char* name, glm::vec4 color) -> GameObject& {
            GameObject& o = CreateUiObject(name, &parent);
            GetRectTransform(o)->Stretch();
            o.AddComponent<Image>().SetColor(color);
            return o;
        };
        // Created first but sorted in front.
        overlay = &makeCanvas("Overlay", 10);
        // The toast covers the whole screen in front of everything, so as a raycast target it
        // would take the press meant for the button.
        image(overlay->transform(), "toast", {1, 1, 1, 1}).GetComponent<Image>()->SetRaycastTarget(false);
        Canvas& main = makeCanvas("Main", 0);
        image(main.transform(), "background", {0.2f, 0.2f, 0.2f, 1});
        GameObject& popup = image(main.transform(), "popup", {1, 1, 1, 0.8f});
        // The group's alpha and interactable state reach the popup and whatever lies below it,
        // including the button and its label.
        popupGroup = &popup.AddComponent<CanvasGroup>();
        GameObject& b = image(popup.transform(), "button", {1, 0.5f, 0, 1});
        // The image is stretched, so the delta is taken from the parent's size: 1080 − 980 = 100
        // and 1920 − 1820 = 100.
        GetRectTransform(b)->SetSizeDelta({-980, -1820});  // 100×100 in the middle
        button = &b.AddComponent<Button>();
        GameObject& label = CreateUiObject("label", &b.transform());
        Text& text = label.AddComponent<Text>();
        text.SetText("Go");
        text.SetFontSize(40);
        // It lies over the popup as a later sibling, so it must let touches through. With an alpha
        // of 0 it is left out of the draw list.
        image(main.transform(), "invisible", {1, 1, 1, 0}).GetComponent<Image>()->SetRaycastTarget(false);
    });
    popupGroup->SetAlpha(0.5f);
    std::vector<UiDrawItem> items;
    // Refills the shared items as well as returning the names, and the indexed checks after a call
    // rely on that.
    auto names = [&] {
        BuildUiDrawList(items);
        std::vector<std::string> out;
        for (const UiDrawItem& i : items) out.push_back(i.graphic->gameObject().name());
        return out;
    };
    // A parent comes before its children and siblings keep their order; the canvas with sorting
    // order 10 follows the one with 0, although it was created first.
    EXPECT_EQ(names(), (std::vector<std::string>{"background", "popup", "button", "label", "toast"}));
    EXPECT_FLOAT_EQ(items[1].color.a, 0.4f);  // 0.8 × the group's 0.5
    ExpectRect(items[2].rect, {490, 910, 100, 100});
    EXPECT_EQ(items[3].kind, UiDrawKind::Text);
    EXPECT_EQ(items[3].text, "Go");
    EXPECT_FLOAT_EQ(items[3].fontSize, 40.0f);

    // Pressed: the button's image is tinted by the pressed colour while the finger is down.
    TouchScript(h).Press(0, {540, 960}).Step();
    BuildUiDrawList(items);
    // The tint multiplies each channel of the image's own colour, so green starts from 0.5.
    EXPECT_FLOAT_EQ(items[2].color.r, 200.0f / 255.0f);
    EXPECT_FLOAT_EQ(items[2].color.g, 0.5f * 200.0f / 255.0f);
    TouchScript(h).Release(0, {540, 960}).Step();

    // Disabled through its group: drawn in the disabled colour.
    popupGroup->SetInteractable(false);
    BuildUiDrawList(items);
    // The group's alpha of 0.5 and the disabled colour's alpha of 128 / 255 multiply.
    EXPECT_FLOAT_EQ(items[2].color.a, 0.5f * 128.0f / 255.0f);

    overlay->SetEnabled(false);
    popupGroup->SetAlpha(0);
    // Disabling the canvas drops the toast, and a group alpha of 0 drops the popup with its button
    // and label. The list shows both without a step.
    EXPECT_EQ(names(), (std::vector<std::string>{"background"}));
}

TEST_F(UiRectTransformTest, DrawListReportsRotationAndScaledFontSize) {
    Screen::SetSize(540, 960);
    Harness h;
    RectTransform* rect = nullptr;
    h.BuildScene([&](Scene& s) {
        GameObject& c = CreateUiObject(s, "Canvas");
        c.AddComponent<Canvas>();
        GameObject& o = CreateUiObject("label", &c.transform());
        rect = GetRectTransform(o);
        rect->SetSizeDelta({200, 100});
        o.AddComponent<Text>().SetFontSize(40);
        o.GetComponent<Text>()->SetText("x");
    });
    rect->SetLocalEulerAngles({0, 0, 90});
    std::vector<UiDrawItem> items;
    BuildUiDrawList(items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NEAR(items[0].rotation, 90.0f, 1e-3);
    // The font size is given in screen pixels: 40 units at a canvas scale of 0.5.
    EXPECT_NEAR(items[0].fontSize, 20.0f, 1e-3);
    // Turned a quarter: 50×100 on screen around the centre.
    ExpectRect(items[0].rect, {245, 430, 50, 100});
    (void)h;
}

TEST_F(UiRectTransformTest, ATextOutlineScalesWithTheCanvasAndFadesWithTheText) {
    Screen::SetSize(540, 960);  // half the reference size: canvas units are half a pixel
    Harness h;
    Text* text = nullptr;
    h.BuildScene([&](Scene& s) {
        GameObject& c = CreateUiObject(s, "Canvas");
        c.AddComponent<Canvas>();
        GameObject& o = CreateUiObject("plus", &c.transform());
        text = &o.AddComponent<Text>();
        text->SetText("+5");
        text->SetOutline({0.0f, 0.0f, 0.0f, 0.8f}, 4.0f);
    });
    std::vector<UiDrawItem> items;
    const struct {
        float textAlpha;
        float outlineAlpha;
    } cases[] = {{1.0f, 0.8f}, {0.5f, 0.4f}};
    for (const auto& c : cases) {
        text->SetAlpha(c.textAlpha);
        BuildUiDrawList(items);
        // The outline travels with its text's item and does not add one of its own.
        ASSERT_EQ(items.size(), 1u);
        // 4 canvas units at a scale of 0.5 are 2 pixels.
        EXPECT_NEAR(items[0].outlineWidth, 2.0f, 1e-3);
        // The outline's own alpha is multiplied by the text's: 0.8 × 0.5 = 0.4.
        EXPECT_NEAR(items[0].outlineColor.a, c.outlineAlpha, 1e-4);
    }
    text->SetOutline(glm::vec4(0.0f), -1.0f);
    BuildUiDrawList(items);
    ASSERT_EQ(items.size(), 1u);
    // A negative width is reported as no outline, while the text itself is still drawn.
    EXPECT_EQ(items[0].outlineWidth, 0.0f);
    (void)h;
}
