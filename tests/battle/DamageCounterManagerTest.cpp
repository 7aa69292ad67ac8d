// Floating damage numbers: text of huge and odd numbers, size by colour, placement from the
// camera, the rise-and-fade life on game time, and zero durations.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "battle/DamageCounterManager.h"
#include "battle/DamageTextPoolable.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/backend/headless/Harness.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/PoolingManager.h"
#include "interface/CameraManager.h"

using namespace game;
using engine::Harness;
using engine::Scene;

namespace {

// Checks damage numbers in three steps: the formatting of the number, the size and place the
// manager gives it, and its life until the pool takes it back. The fixture builds a scene with a
// camera, a canvas 1920 units high and a pool that makes its texts from a template. Show brings a
// text out of the pool, and Shown finds it again by its insidePool flag. The template reads
// showTime and fadeTime when it makes a copy, so a test sets them before Build.
constexpr float INF = std::numeric_limits<float>::infinity();
const glm::vec4 WHITE{1.0f};
const glm::vec4 RED{1, 0, 0, 1};

struct DamageFixture : ::testing::Test {
    Harness h;
    float showTime = 1.0f;
    float fadeTime = 0.3f;
    engine::Template textTemplate{"DamageText", [this](engine::Transform* parent) -> engine::GameObject& {
                                      auto& o = engine::CreateUiObject("DamageText", parent);
                                      auto& t = o.AddComponent<DamageTextPoolable>();
                                      t.speed = 0.5f;
                                      t.showTime = showTime;
                                      t.fadeTime = fadeTime;
                                      engine::CreateUiObject("Counter", &o.transform()).AddComponent<engine::Text>();
                                      return o;
                                  }};
    PoolRecipe recipe{"damage texts", 2, &textTemplate};
    DamageCounterManager* manager = nullptr;
    engine::RectTransform* canvas = nullptr;

    void Build(bool withCamera = true) {
        h.BuildScene([&](Scene& s) {
            auto& cam = s.CreateObject("Camera");
            // Puts the world origin on the camera's axis, so a number shown at {0, 0, 0} belongs
            // at the centre of the canvas.
            cam.transform().SetPosition({0, 0, -10});
            auto& cameraManager = cam.AddComponent<CameraManager>();
            if (withCamera) cameraManager.mainCam = &cam.AddComponent<engine::Camera>();
            auto& panel = engine::CreateUiObject(s, "Texts");
            canvas = engine::GetRectTransform(panel);
            canvas->SetSizeDelta({1080, 1920});
            auto& pools = s.CreateObject("Pools").AddComponent<PoolingManager>();
            pools.parentedRecipes.push_back({&recipe, canvas});
            manager = &s.CreateObject("Damage").AddComponent<DamageCounterManager>();
            manager->textRecipe = &recipe;
        });
    }

    // The text shown last: the pool hands out copies in turn, so find the active one.
    DamageTextPoolable* Shown() const {
        // Returns the first child outside the pool, so a test that shows a second number has to
        // release the first one before asking again.
        for (engine::Transform* child : canvas->children())
            if (auto* t = child->gameObject().GetComponent<DamageTextPoolable>(); t && !t->insidePool) return t;
        return nullptr;
    }
};

}  // namespace

// Converting NaN or a float beyond the int range to int is undefined in C++, so these inputs need
// a result of their own. 2147483648 is one above the largest int and reads as 2147483647, while
// -2147483648 just fits. -0.5 becomes "0" without a minus sign.
TEST(DamageText, NumbersAreTruncatedTowardZeroAndSaturate) {
    const struct {
        float number;
        const char* text;
    } cases[] = {
        {57.9f, "57"},
        {-3.7f, "-3"},
        {-0.5f, "0"},
        {2147483520.0f, "2147483520"},  // the largest float below 2^31 still fits
        {2147483648.0f, "2147483647"},
        {3e9f, "2147483647"},
        {-2147483648.0f, "-2147483648"},
        {-1e20f, "-2147483648"},
        {INF, "2147483647"},
        {-INF, "-2147483648"},
        {std::numeric_limits<float>::quiet_NaN(), "0"},
    };
    for (const auto& e : cases) {
        SCOPED_TRACE(e.number);
        EXPECT_EQ(DamageTextPoolable::FormatNumber(e.number), e.text);
    }
}

TEST_F(DamageFixture, ColouredNumbersAreLargerAndCentredNumbersSitAtTheCentre) {
    Build();
    manager->Show(57.9f, {0, 0, 0}, WHITE, 1.0f);
    DamageTextPoolable* white = Shown();
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->counter->text(), "57");
    EXPECT_EQ(white->transform().localScale(), glm::vec3(1.0f));
    // On the camera's axis: the centre of the parent, moved only by the object's fixed offset.
    const glm::vec3 at = white->transform().localPosition();
    EXPECT_NEAR(at.x, white->offset.x, 1e-3);
    EXPECT_NEAR(at.y, white->offset.y, 1e-3);
    // The offset may be at most 2.5 percent of the canvas height, which is 48 units here.
    EXPECT_LE(glm::length(glm::vec2(white->offset)), 1920 * 0.025f + 1e-3f);
    // Speed is given in canvas heights per second, so 0.5 on a height of 1920 makes 960 units per
    // second.
    EXPECT_FLOAT_EQ(white->actualSpeed, 1920 * 0.5f);
    // Returns the white number to the pool, or Shown would find it again in place of the red one.
    white->Dispose();

    manager->Show(12, {0, 0, 0}, RED, 1.0f);
    DamageTextPoolable* red = Shown();
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->transform().localScale(), glm::vec3(1.5f));
    EXPECT_EQ(red->counter->color(), RED);
}

TEST_F(DamageFixture, RisesFadesAndReturnsToItsPoolOnGameTime) {
    Build();
    manager->Show(5, {0, 0, 0}, WHITE, 1.0f);
    DamageTextPoolable* text = Shown();
    ASSERT_NE(text, nullptr);
    const float startY = text->transform().localPosition().y;
    const double dt = 1.0 / 16;  // exact in binary, so the frame that ends at 1 s is exact too
    // Ten frames of 1/16 s leave 0.375 s of the one second. That is more than the 0.3 s fade, so
    // the number is still opaque.
    h.StepSeconds(0.625, dt);
    EXPECT_FLOAT_EQ(text->counter->alpha(), 1.0f);
    EXPECT_GT(text->transform().localPosition().y, startY);
    // Two more frames bring the age to 0.75 s, which gives an alpha of about 0.83.
    h.StepSeconds(0.125, dt);  // 0.25 s left of a 0.3 s fade
    EXPECT_NEAR(text->counter->alpha(), 0.25f / 0.3f, 1e-4);

    // Paused: the number stands still.
    h.SetTimeScale(0);
    const glm::vec3 held = text->transform().localPosition();
    // Three seconds would be far beyond the number's life if it ran on real time instead of game
    // time.
    h.StepSeconds(3.0, dt);
    EXPECT_FALSE(text->insidePool);
    EXPECT_EQ(text->transform().localPosition(), held);
    h.SetTimeScale(1);

    // Three frames bring the age to 0.9375 s, one frame short of the end. The next frame reaches
    // exactly 1 s and releases the number.
    h.StepSeconds(0.1875, dt);
    EXPECT_FALSE(text->insidePool);
    h.Step(1, dt);
    EXPECT_TRUE(text->insidePool);
}

TEST_F(DamageFixture, ZeroDurationsNeitherDivideByZeroNorLinger) {
    const struct {
        float showTime, fadeTime;
        // The time at the end of the frame that releases the number. With a show time of 0 that is
        // the first frame, 0.0625 s, even when a fade time is set.
        double releasedAfter;
    } cases[] = {{0.0f, 0.0f, 0.0625}, {1.0f, 0.0f, 1.0}, {0.0f, 0.3f, 0.0625}};
    for (const auto& e : cases) {
        SCOPED_TRACE(std::to_string(e.showTime) + "/" + std::to_string(e.fadeTime));
        showTime = e.showTime;
        fadeTime = e.fadeTime;
        // Built again for each case, because the durations are copied into a text when the
        // template makes it.
        Build();
        manager->Show(9, {0, 0, 0}, WHITE, 1.0f);
        DamageTextPoolable* text = Shown();
        ASSERT_NE(text, nullptr);
        // Stops one frame before the release: 15 frames for the one-second case, and none at all
        // for the two cases that end on their first frame.
        h.StepSeconds(e.releasedAfter - 0.0625, 0.0625);
        // Dividing 0 by 0 in the fade would give NaN, which this catches.
        EXPECT_FALSE(std::isnan(text->counter->alpha()));
        if (e.fadeTime == 0.0f) {
            // Without a fade the number stays fully opaque up to the frame that releases it.
            EXPECT_FLOAT_EQ(text->counter->alpha(), 1.0f);
        }
        h.Step(1, 0.0625);
        EXPECT_TRUE(text->insidePool);
    }
}

TEST_F(DamageFixture, WithoutACameraNothingIsShownAndTheErrorIsLoggedOnce) {
    Build(false);
    manager->Show(5, {0, 0, 0}, WHITE, 1.0f);
    manager->Show(6, {0, 0, 0}, WHITE, 1.0f);
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(h.CountLogs("No main camera"), 1u);
}
