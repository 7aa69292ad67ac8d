// What the SDL drawer puts on screen, read back from an offscreen software render.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/backend/headless/Harness.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/common/TempDirectory.h"
#include "tests/engine_sdl/SdlPixels.h"
#include "tests/engine_sdl/SdlTestScene.h"

using namespace engine;
using gk::test::Pixels;

namespace {

// Builds small scenes through the harness, steps and draws them with the offscreen backend, and
// checks the pixels or draw statistics that result. One harness and one backend serve a whole
// test, so cases in a loop rebuild the scene and then call Frame again. The helpers below use
// unlit colours, a solid background and pixel-sized UI, which lets checks name the expected colour
// at a known place.
class SdlDraw : public ::testing::Test {
protected:
    // A failed assertion in SetUp makes GoogleTest skip the test body, so no test draws with a
    // backend that did not start.
    void SetUp() override {
        SdlOptions options;
        options.headlessOffscreen = true;
        options.audio = false;
        ASSERT_TRUE(backend.Init(options, &error)) << error;
    }
    // The engine steps before the draw, so changes made since the last call are in the picture
    // that is read back. The statistics checked after a call belong to this draw.
    Pixels Frame() {
        harness.Step(1);
        backend.Draw();
        backend.Present();
        return Pixels::Read(backend.renderer());
    }
    // Also keeps the picture when GK_SDL_SHOTS names a directory (for looking at it).
    void Keep(const std::string& name) {
        // Without the variable nothing is written, so ordinary runs leave no pictures behind.
        if (const char* dir = std::getenv("GK_SDL_SHOTS")) {
            EXPECT_TRUE(backend.RenderToPng((std::filesystem::path(dir) / name).string()));
        }
    }

    // Declared before the backend, so it is constructed first and destroyed after it.
    Harness harness;
    SdlBackend backend;
    std::string error;
};

// Whatever no object covers shows exactly `background`. The camera's transform is left as created;
// tests either put things in front of it along +z or move it through the returned object.
GameObject& FlatCamera(Scene& scene, glm::vec4 background) {
    GameObject& o = scene.CreateObject("Camera");
    o.SetTag("MainCamera");
    Camera& c = o.AddComponent<Camera>();
    c.clearFlags = CameraClearFlags::SolidColor;
    c.backgroundColor = background;
    return o;
}

// Unlit material keeps the drawn colour equal to `color`, with no shading to allow for. The quad
// is `size` units wide and high, centred on `position`.
MeshRenderer& UnlitQuad(Scene& scene, const char* name, glm::vec3 position, float size, glm::vec4 color) {
    GameObject& o = scene.CreateObject(name);
    o.transform().SetPosition(position);
    o.transform().SetLocalScale(glm::vec3(size));
    o.AddComponent<MeshFilter>(Mesh::Primitive(PrimitiveShape::Quad));
    auto& r = o.AddComponent<MeshRenderer>();
    auto m = std::make_shared<Material>("Unlit", name);
    m->SetColor("_Color", color);
    // An alpha below 1 has to go in the transparent queue to be blended over what lies behind it.
    if (color.a < 1.0f) m->SetRenderQueue(RenderQueue::Transparent);
    r.SetSharedMaterial(m);
    return r;
}

// Constant pixel size keeps UI units equal to screen pixels, so a rectangle given to ScreenImage
// can also be used to sample the frame.
Canvas& PixelCanvas(Scene& scene) {
    GameObject& o = CreateUiObject(scene, "Canvas");
    Canvas& c = o.AddComponent<Canvas>();
    c.SetScaleMode(CanvasScaleMode::ConstantPixelSize);
    return c;
}

Image& ScreenImage(Scene& scene, Canvas& canvas, Rect rect, glm::vec4 color) {
    GameObject& o = CreateUiObject(scene, "Image", &canvas.transform());
    RectTransform& r = *GetRectTransform(o);
    // With anchors and pivot all at the bottom-left, the anchored position is the image's own
    // bottom-left corner. {100, 300, 300, 300} then covers x 100 to 400 and y 300 to 600.
    r.SetAnchors({0, 0}, {0, 0});
    r.SetPivot({0, 0});
    r.SetAnchoredPosition({rect.x, rect.y});
    r.SetSizeDelta({rect.width, rect.height});
    Image& image = o.AddComponent<Image>();
    image.SetColor(color);
    return image;
}

}  // namespace

TEST_F(SdlDraw, SceneRendersToPngWithItsModelsTextAndBar) {
    gk::test::SdlTestScene scene;
    Scene& built = harness.BuildScene([&](Scene& s) { scene.Build(s); });
    // The positions can only be measured on the built scene, and the checks below rely on them.
    scene.Measure(built);
    Frame();
    gk::test::TempDirectory dir;
    ASSERT_TRUE(backend.RenderToPng(dir.File("scene.png")));
    Keep("scene.png");

    const Pixels png = Pixels::Load(dir.File("scene.png"));
    ASSERT_FALSE(png.empty());
    EXPECT_EQ(png.width(), 540);
    EXPECT_EQ(png.height(), 960);
    EXPECT_GT(png.DistinctColors(), 60);

    // Each model shows its own hue, lit or in shadow.
    const glm::vec3 red = png.At(scene.redBox), blue = png.At(scene.blueSphere), yellow = png.At(scene.yellowFigure);
    // Channels are compared with each other because shading changes their level. The box's 0.9 red
    // and 0.2 green, darkened by half, still differ by 0.35, which passes the 0.25 margin.
    EXPECT_GT(red.r, red.g + 0.25f) << "red box";
    EXPECT_GT(blue.b, blue.r + 0.25f) << "blue sphere";
    EXPECT_GT(std::min(yellow.r, yellow.g), yellow.b + 0.25f) << "yellow figure";
    const glm::vec3 heart = png.At(scene.heartSprite);
    EXPECT_GT(heart.r, heart.g + 0.3f) << "heart sprite";

    // Dark glyphs over the backdrop: the label has both, in many shades (anti-aliasing).
    EXPECT_GT(png.Share(scene.label, {0.1f, 0.1f, 0.15f}, 0.15f), 0.03f);
    // This counts colours at 4 bits per channel, so the shades must differ clearly to count
    // separately.
    EXPECT_GT(png.DistinctColors(scene.label), 12);

    // The bar's left half is filled, its right half shows the dark back.
    const Rect& bar = scene.bar;
    // Both samples stay 20 pixels away from the bar's border and from the middle, where the fill
    // ends. For a bar 400 wide, they cover offsets 20 to 180 and 220 to 380.
    const Rect left{bar.x + 20, bar.y + 20, bar.width * 0.5f - 40, bar.height - 40};
    const Rect right{bar.x + bar.width * 0.5f + 20, bar.y + 20, bar.width * 0.5f - 40, bar.height - 40};
    EXPECT_GT(png.Share(left, gk::test::SdlTestScene::BAR, 0.06f), 0.95f);
    EXPECT_GT(png.Share(right, {0.15f, 0.12f, 0.2f}, 0.06f), 0.95f);

    const DrawStats& stats = backend.stats();
    // The ground, box, sphere and figure make four; the figure counts once although it has three
    // parts.
    EXPECT_EQ(stats.meshes, 4);
    EXPECT_EQ(stats.sprites, 1);
    EXPECT_EQ(stats.texts, 1);
    EXPECT_GT(stats.triangles, 100);
    // An upper bound, so drawing that stops being batched shows up here even when the picture
    // stays right.
    EXPECT_LT(stats.drawCalls, 40);
}

TEST_F(SdlDraw, NearerObjectsCoverFartherOnesWhateverTheirOrder) {
    struct Case {
        const char* name;
        bool nearFirst;
        float nearAlpha;
        glm::vec3 expected;
    };
    // Half blue over red comes to (0.5, 0, 0.5), the expected colour of both translucent cases.
    const glm::vec3 red(1, 0, 0), blue(0, 0, 1);
    const Case cases[] = {
        {"opaque, near created first", true, 1.0f, blue},
        {"opaque, far created first", false, 1.0f, blue},
        {"translucent near blends over far", true, 0.5f, glm::mix(red, blue, 0.5f)},
        {"translucent near, far created first", false, 0.5f, glm::mix(red, blue, 0.5f)},
    };
    // Creation order is swapped for each alpha, so a drawer that simply followed it would fail one
    // case of each pair.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.BuildScene([&](Scene& s) {
            FlatCamera(s, {0, 0, 0, 1});
            // The near quad reaches 1 unit from the axis at depth 5 and the far one 4 units at
            // depth 10. Both therefore cover the centre of the screen, the one point that is
            // sampled.
            auto addNear = [&] { UnlitQuad(s, "Near", {0, 0, 5}, 2.0f, glm::vec4(blue, c.nearAlpha)); };
            if (c.nearFirst) addNear();
            UnlitQuad(s, "Far", {0, 0, 10}, 8.0f, glm::vec4(red, 1.0f));
            if (!c.nearFirst) addNear();
        });
        const Pixels frame = Frame();
        const glm::vec3 centre = frame.At({Screen::width() * 0.5f, Screen::height() * 0.5f});
        EXPECT_NEAR(centre.r, c.expected.r, 0.03f);
        EXPECT_NEAR(centre.b, c.expected.b, 0.03f);
    }
}

TEST_F(SdlDraw, FlatThingsLayerByHeightUnderWhatStandsOnThem) {
    // A wide ground, a path on it, a pad on the path whose footprint reaches past the path's
    // far edge, and a post standing on the ground far behind the ground's centre.
    struct Thing {
        const char* name;
        glm::vec3 position, scale, color;
    };
    // The heights stack without gaps: the ground's top is at 0, the path spans 0 to 0.04 and the
    // pad 0.04 to 0.08. In depth the path runs from 5 to 7 and the pad from 4.5 to 7.5, so the pad
    // sticks out on both sides. The post stands on the ground from height 0 to 2, with its front
    // at z = 11.5.
    const Thing things[] = {
        {"Ground", {0, -0.5f, 0}, {40, 1, 40}, {0, 1, 0}},
        {"Path", {0, 0.02f, 6}, {12, 0.04f, 2}, {1, 1, 0}},
        {"Pad", {-4, 0.06f, 6}, {3, 0.04f, 3}, {0, 0, 1}},
        {"Post", {4, 1, 12}, {1, 2, 1}, {1, 0, 0}},
    };
    // The same picture is expected both ways, so layering cannot come from creation order.
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "created top to bottom" : "created bottom to top");
        harness.BuildScene([&](Scene& s) {
            GameObject& cam = FlatCamera(s, {0, 0, 0, 1});
            cam.transform().SetPosition({0, 14, -8});
            // A positive turn about x tips the view downward. From height 14 at z = -8, the view
            // axis meets the ground near z = 1.8.
            cam.transform().SetRotation(glm::angleAxis(glm::radians(55.0f), glm::vec3(1, 0, 0)));
            for (size_t k = 0; k < std::size(things); ++k) {
                // Reversed, k = 0 picks index 3, the post, and k = 3 picks the ground.
                const Thing& t = things[reversed ? std::size(things) - 1 - k : k];
                MeshRenderer& r = UnlitQuad(s, t.name, t.position, 1.0f, glm::vec4(t.color, 1.0f));
                // The helper makes a quad of uniform scale, so the mesh and the scale are both
                // replaced to get a slab.
                r.GetComponent<MeshFilter>()->mesh = Mesh::Primitive(PrimitiveShape::Box);
                r.transform().SetLocalScale(t.scale);
            }
        });
        const Pixels frame = Frame();
        const Camera& camera = *Camera::main();
        auto seen = [&](glm::vec3 world) { return frame.At(glm::vec2(camera.WorldToScreenPoint(world))); };
        // Each point lies on the visible surface of its own thing. The colours use only 0 and 1,
        // which come back from 8-bit channels unchanged, so exact comparison works.
        EXPECT_EQ(seen({-4, 0.08f, 6}), glm::vec3(0, 0, 1)) << "pad over the path";
        // At x = 3 the path is clear of the pad, which ends at x = -2.5.
        EXPECT_EQ(seen({3, 0.04f, 6}), glm::vec3(1, 1, 0)) << "path over the ground";
        EXPECT_EQ(seen({4, 1.5f, 11.5f}), glm::vec3(1, 0, 0)) << "post over the ground";
        EXPECT_EQ(seen({-10, 0, -2}), glm::vec3(0, 1, 0)) << "ground";
    }
}

TEST_F(SdlDraw, OutlinesRingTheSilhouette) {
    // The plain run expects the black background at the same point, which shows that the red comes
    // from the outline settings alone.
    for (const bool outlined : {true, false}) {
        SCOPED_TRACE(outlined ? "outlined" : "plain");
        harness.BuildScene([&](Scene& s) {
            FlatCamera(s, {0, 0, 0, 1});
            MeshRenderer& r = UnlitQuad(s, "Quad", {0, 0, 10}, 4.0f, {1, 1, 1, 1});
            if (outlined) {
                // The quad's material was made for it alone, so setting values on the shared
                // material affects no other object.
                r.sharedMaterial()->SetFloat("_outlineThickness", 0.3f);
                r.sharedMaterial()->SetColor("_outlineColor", {1, 0, 0, 1});
            }
        });
        const Pixels frame = Frame();
        // The quad's right edge, projected, and a point a few pixels outside it.
        const Camera& camera = *Camera::main();
        // A quad of size 4 centred on x = 0 has its right edge at x = 2.
        const glm::vec3 edge = camera.WorldToScreenPoint({2.0f, 0.0f, 10.0f});
        const glm::vec3 outside = frame.At({edge.x + 4.0f, edge.y});
        // Four pixels inside the edge must stay white, so the outline may not cover the face.
        EXPECT_EQ(frame.At({edge.x - 4.0f, edge.y}), glm::vec3(1.0f));
        EXPECT_EQ(outside, outlined ? glm::vec3(1, 0, 0) : glm::vec3(0.0f));
    }
}

TEST_F(SdlDraw, FilledImagesCoverTheirFillAmount) {
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        // White share of the quadrants: bottom-left, top-left, top-right, bottom-right.
        std::array<float, 4> quadrants;
    };
    // Expected shares follow from the fill. From the right at 0.25, a 400-wide image starting at x
    // = 70 is white from 370 to 470; the right-hand samples span 286 to 454, so half of each is
    // white. A quarter turn clockwise from the bottom covers the bottom-left quadrant. For radial
    // 90 at one half, the edge is the diagonal, which cuts the bottom-left and top-right quadrants
    // in two.
    const Case cases[] = {
        {"horizontal from the left", FillMethod::Horizontal, 0, true, 0.5f, {1, 1, 0, 0}},
        {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.25f, {0, 0, 0.5f, 0.5f}},
        {"vertical from the top", FillMethod::Vertical, 1, true, 0.5f, {0, 1, 1, 0}},
        {"radial 360 from the bottom, clockwise", FillMethod::Radial360, 0, true, 0.25f, {1, 0, 0, 0}},
        {"radial 360 from the bottom, counter-clockwise", FillMethod::Radial360, 0, false, 0.25f, {0, 0, 0, 1}},
        {"radial 360 from the top, three quarters", FillMethod::Radial360, 2, true, 0.75f, {1, 0, 1, 1}},
        {"radial 180 on the bottom edge", FillMethod::Radial180, 0, true, 0.5f, {1, 1, 0, 0}},
        {"radial 90 from the bottom-left corner", FillMethod::Radial90, 0, true, 0.5f, {0.5f, 1, 0.5f, 0}},
    };
    // A square area puts the radial 90 edge exactly on the diagonal through the quadrants.
    const Rect area{70, 280, 400, 400};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.BuildScene([&](Scene& s) {
            Canvas& canvas = PixelCanvas(s);
            Image& image = ScreenImage(s, canvas, area, {1, 1, 1, 1});
            image.SetType(ImageType::Filled);
            image.SetFillMethod(c.method);
            image.SetFillOrigin(c.origin);
            image.SetFillClockwise(c.clockwise);
            image.SetFillAmount(c.amount);
        });
        const Pixels frame = Frame();
        // Quadrants inset a little: rounded corners and edges are not what this checks.
        const float h = area.width * 0.5f, inset = 16.0f;
        // The order has to match `quadrants` in Case, since both are indexed by q.
        const std::array<Rect, 4> quads = {Rect{area.x + inset, area.y + inset, h - 2 * inset, h - 2 * inset},
                                           Rect{area.x + inset, area.y + h + inset, h - 2 * inset, h - 2 * inset},
                                           Rect{area.x + h + inset, area.y + h + inset, h - 2 * inset, h - 2 * inset},
                                           Rect{area.x + h + inset, area.y + inset, h - 2 * inset, h - 2 * inset}};
        for (size_t q = 0; q < 4; ++q)
            EXPECT_NEAR(frame.Share(quads[q], glm::vec3(1.0f), 0.02f), c.quadrants[q], 0.08f) << "quadrant " << q;
    }
}

TEST_F(SdlDraw, CanvasGroupAlphaFadesWhatIsUnderIt) {
    harness.BuildScene([&](Scene& s) {
        Canvas& canvas = PixelCanvas(s);
        // A black backdrop is created before the white image and lies under it, so the faded
        // result has a known colour to blend with.
        ScreenImage(s, canvas, {0, 0, 540, 960}, {0, 0, 0, 1});
        Image& image = ScreenImage(s, canvas, {100, 300, 300, 300}, {1, 1, 1, 1});
        // The group sits on the image's own object, so it must fade that object's graphic too.
        image.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    });
    // The sample is the middle of the image, away from its edges. White at alpha 0.5 over black
    // gives 0.5.
    const glm::vec3 c = Frame().At({250, 450});
    EXPECT_NEAR(c.r, 0.5f, 0.02f);
    EXPECT_NEAR(c.g, 0.5f, 0.02f);
}

TEST_F(SdlDraw, TextTexturesAreMadeOncePerStringSizeAndColour) {
    // Set inside the build callback and used by the steps afterwards; the scene is not rebuilt in
    // this test, so the pointer stays usable.
    Text* text = nullptr;
    harness.BuildScene([&](Scene& s) {
        Canvas& canvas = PixelCanvas(s);
        GameObject& o = CreateUiObject(s, "Label", &canvas.transform());
        GetRectTransform(o)->SetSizeDelta({400, 80});
        text = &o.AddComponent<Text>();
        text->SetText("Gold 120");
        text->SetFontSize(32);
    });
    // `created` is the number of textures made during that step's frame, not a running total.
    struct Step {
        const char* change;
        std::function<void()> apply;
        int created;
    };
    // The steps build on each other and their order matters. Each starts from the text the
    // previous one left, and the last expects the first step's texture to be still there.
    const Step steps[] = {
        {"first frame", [] {}, 1},
        {"unchanged", [] {}, 0},
        {"a fade keeps the texture",
         [&] {
             // Only alpha differs from the first frame, so a texture can serve every level of a
             // fade.
             text->SetColor({1, 1, 1, 0.5f});
         },
         0},
        {"new colour",
         [&] {
             // Alpha stays at 0.5 here, so the new texture is due to the colour channels alone.
             text->SetColor({1, 0.5f, 0, 0.5f});
         },
         1},
        {"new string", [&] { text->SetText("Gold 130"); }, 1},
        {"new size", [&] { text->SetFontSize(40); }, 1},
        {"back to one already made",
         [&] {
             // String, size and colour all go back before the next frame, so no mixed state is
             // drawn and no texture is made for one.
             text->SetText("Gold 120");
             text->SetFontSize(32);
             text->SetColor({1, 1, 1, 1});
         },
         0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        Frame();
        // The text is drawn once in each step, including those that reuse a texture.
        EXPECT_EQ(backend.stats().texts, 1);
        EXPECT_EQ(backend.stats().textTexturesCreated, step.created);
    }
}

TEST_F(SdlDraw, RunDrawsTheAskedFramesAndWritesTheScreenshot) {
    gk::test::SdlTestScene scene;
    harness.BuildScene([&](Scene& s) { scene.Build(s); });
    gk::test::TempDirectory dir;
    SdlOptions options;
    options.headlessOffscreen = true;
    options.audio = false;
    options.frames = 5;
    options.screenshotPath = dir.File("run.png");
    // Earlier steps may already have advanced the counter, so only the difference is checked.
    const uint64_t before = harness.engine().time().frameCount;
    EXPECT_EQ(backend.Run(harness.engine(), options), 0);
    EXPECT_EQ(harness.engine().time().frameCount - before, 5u);
    // The frame time is a fixed 1/60 second, not the time that really passed, which keeps an
    // offscreen run repeatable.
    EXPECT_NEAR(harness.engine().time().unscaledDeltaTime, 1.0 / 60.0, 1e-9);
    const Pixels png = Pixels::Load(options.screenshotPath);
    EXPECT_EQ(png.width(), 540);
    EXPECT_GT(png.DistinctColors(), 60);
}
