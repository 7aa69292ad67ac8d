// Cost of drawing a battle frame with the SDL backend's software renderer at 540 × 960.
// BM_RenderBattleFrame: a synthetic scene of 200 outlined models walking a path, 100 sprites,
// 300 particles, 150 interface images and 30 texts. BM_RenderRealBattle: the game's own battle
// from the shipped content, played by the autoplay bot from the menu into the middle of level 1's
// third wave (enemies, heroes, projectiles, damage numbers, the real interface); the game steps
// between measured frames, only the drawing is timed. allocs_per_frame should stay 0.
//
//   render_bench [--png=PATH [--scale=N] [--real]] [benchmark flags]
//   (--png writes one frame of the synthetic scene, or with --real of the real battle, N times
//   the base size, and exits)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "app/GameAmbiance.h"
#include "autoplay/AutoplayBot.h"
#include "battle/EnemyPathManager.h"
#include "battle/LevelStatusManager.h"
#include "battle/WaveManager.h"
#include "bench/common/AllocCounter.h"
#include "bench/common/BenchDataDirectory.h"
#include "content/database/ContentDatabase.h"
#include "content/scenes/BootstrapScene.h"
#include "content/scenes/GameScenes.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/backend/headless/Harness.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/SaveUtility.h"
#include "heroes/GameplayTutorialManager.h"

namespace {

using namespace engine;

constexpr double FRAME = 1.0 / 60.0;
// BuildGround puts the slab, path stones and grid tiles on this layer, and Rig passes it to the
// backend as the bit 1 << 8 = 256 of staticLayers. Whatever moves must stay on another layer,
// because this one is kept as a backdrop between frames.
constexpr int GROUND_LAYER = 8;
// Degrees, shared by the camera and the icons above units, so a change here tilts both together.
constexpr float CAMERA_PITCH = 56.0f;

// One enemy of the synthetic scene. The transform belongs to the scene, so a Walker is valid only
// while that scene and object live. `along` is the starting place, which Animate reads but does
// not advance.
struct Walker {
    Transform* transform;
    float along;  // 0..1 along the path
    // Sideways offset from the middle of the path, from -0.5 to about 0.41; Animate multiplies it
    // by 0.9 to get world units.
    float side;
};

// Handles and totals gathered while the synthetic scene is built. The pointers are borrowed from
// the scene. `models` counts enemies and heroes but not the ground or the castle, and `widgets`
// counts images but not labels; BuildInterface relies on that to reach its budget.
struct Battle {
    std::vector<Walker> walkers;
    std::vector<ParticleEffect*> effects;
    int models = 0, sprites = 0, widgets = 0, texts = 0;
};

// Makes a new material on each call, so callers that want many models to share one must keep the
// pointer and pass it around.
std::shared_ptr<Material> Toon(glm::vec3 color, bool outline) {
    auto m = std::make_shared<Material>("Toon/Opaque");
    m->SetColor("_Color", glm::vec4(color, 1.0f));
    if (outline) {
        m->SetFloat("_outlineThickness", 0.035f);
        m->SetColor("_outlineColor", {0.13f, 0.09f, 0.12f, 1.0f});
    }
    return m;
}

// Creates a parentless object that the scene owns; mesh and material are shared, so 200 units need
// just two meshes and six materials. It does not touch the counts in Battle, which callers keep
// themselves.
GameObject& Model(Scene& s, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, glm::vec3 position,
                  glm::vec3 scale = glm::vec3(1.0f), int layer = 0) {
    GameObject& o = s.CreateObject("Model");
    o.SetLayer(layer);
    o.transform().SetPosition(position);
    o.transform().SetLocalScale(scale);
    o.AddComponent<MeshFilter>(std::move(mesh));
    o.AddComponent<MeshRenderer>().SetSharedMaterial(std::move(material));
    return o;
}

// The path enemies walk: a wide S from the far end of the board down to the castle.
glm::vec3 PathPoint(float t) { return {2.4f * std::sin(t * 6.2831853f * 1.25f), 0.0f, 12.0f - 19.5f * t}; }

// Two hero grids beside the path, three columns of ten cells each.
constexpr int HERO_ROWS = 10, HERO_COLUMNS = 3;
// `side` is -1 or 1 and mirrors the grid across x = 0. The columns stand at |x| = 4.6, 5.9 and
// 7.2, clear of the path, whose middle stays within 2.4 of the centre; the rows run from z = -5 to
// z = 6.7.
glm::vec3 HeroCell(int side, int row, int column) {
    return {static_cast<float>(side) * (4.6f + 1.3f * static_cast<float>(column)), 0.1f,
            -5.0f + 1.3f * static_cast<float>(row)};
}

void BuildGround(Scene& s) {
    const auto box = Mesh::Primitive(PrimitiveShape::Box);
    Model(s, box, Toon({0.47f, 0.7f, 0.36f}, false), {0, -0.5f, 2.0f}, {18, 1, 34}, GROUND_LAYER);
    // Path stones and hero grid tiles.
    const auto sand = Toon({0.93f, 0.82f, 0.58f}, false);
    // Both ends are included, which makes 37 stones. They are 19.5 / 36 = 0.54 apart in z, less
    // than their depth scale of 0.7, so the path looks unbroken.
    for (int i = 0; i <= 36; ++i) {
        const glm::vec3 p = PathPoint(static_cast<float>(i) / 36.0f);
        Model(s, box, sand, {p.x, 0.02f, p.z}, {1.9f, 0.08f, 0.7f}, GROUND_LAYER);
    }
    const auto tileA = Toon({0.58f, 0.8f, 0.46f}, false), tileB = Toon({0.52f, 0.75f, 0.41f}, false);
    // Steps from -1 straight to 1, one pass per grid. The parity of r + c picks the tile colour,
    // giving a checkerboard, and a size of 1.25 on a 1.3 pitch leaves a thin gap between tiles.
    for (int side = -1; side <= 1; side += 2)
        for (int r = 0; r < HERO_ROWS; ++r)
            for (int c = 0; c < HERO_COLUMNS; ++c)
                Model(s, box, ((r + c) & 1) ? tileA : tileB, HeroCell(side, r, c) - glm::vec3(0, 0.07f, 0),
                      {1.25f, 0.1f, 1.25f}, GROUND_LAYER);
    // The castle at the near end.
    auto castle = std::make_shared<Mesh>("Castle");
    castle->AddPart(PrimitiveShape::Box, {0, 1.0f, 0}, {5.0f, 2.0f, 1.6f}, {0.78f, 0.76f, 0.82f, 1});
    // One tower with its roof on each side, at x = -2.6 and x = 2.6.
    for (int i = -1; i <= 1; i += 2) {
        castle->AddPart(PrimitiveShape::Cylinder, {2.6f * i, 1.6f, 0}, {1.5f, 1.6f, 1.5f}, {0.72f, 0.7f, 0.78f, 1});
        castle->AddPart(PrimitiveShape::Capsule, {2.6f * i, 3.6f, 0}, {1.7f, 0.6f, 1.7f}, {0.86f, 0.3f, 0.3f, 1});
    }
    // The door is centred at z = -0.85, just beyond the wall's face, on the side turned to the
    // camera; further in, the wall would hide it.
    castle->AddPart(PrimitiveShape::Box, {0, 1.0f, -0.85f}, {1.2f, 1.6f, 0.2f}, {0.45f, 0.3f, 0.22f, 1});
    // Drawn every frame, not with the ground: enemies walk behind its towers.
    Model(s, castle, Toon({1, 1, 1}, true), {0, 0, -9.0f}, glm::vec3(1.0f));
}

// Creates 140 enemies and 60 heroes, the 200 models of the scene, with icons over some of them and
// ten particle emitters. It also fills `b` with what Animate and Rig::Frame need to move them
// later.
void BuildUnits(Scene& s, Battle& b) {
    auto enemy = std::make_shared<Mesh>("Enemy");
    enemy->AddPart(PrimitiveShape::Capsule, {0, 0.55f, 0}, {0.6f, 0.55f, 0.6f});
    enemy->AddPart(PrimitiveShape::Sphere, {0, 1.22f, 0}, glm::vec3(0.55f), {1.15f, 1.15f, 1.15f, 1});
    enemy->AddPart(PrimitiveShape::Box, {0, 1.5f, 0.12f}, {0.12f, 0.3f, 0.12f}, {0.3f, 0.25f, 0.3f, 1});
    auto hero = std::make_shared<Mesh>("Hero");
    hero->AddPart(PrimitiveShape::Cylinder, {0, 0.4f, 0}, {0.75f, 0.4f, 0.75f});
    hero->AddPart(PrimitiveShape::Sphere, {0, 1.05f, 0}, glm::vec3(0.6f), {1.0f, 0.9f, 0.8f, 1});
    hero->AddPart(PrimitiveShape::Box, {0.45f, 0.9f, 0}, {0.14f, 0.9f, 0.14f}, {0.75f, 0.75f, 0.8f, 1});
    const glm::vec3 enemyColors[] = {{0.62f, 0.32f, 0.78f}, {0.86f, 0.3f, 0.32f}, {0.32f, 0.6f, 0.36f}};
    const glm::vec3 heroColors[] = {{0.26f, 0.5f, 0.92f}, {0.97f, 0.6f, 0.2f}, {0.95f, 0.85f, 0.25f}};
    std::vector<std::shared_ptr<Material>> enemyMaterials, heroMaterials;
    for (const glm::vec3& c : enemyColors) enemyMaterials.push_back(Toon(c, true));
    for (const glm::vec3& c : heroColors) heroMaterials.push_back(Toon(c, true));

    const char* icons[] = {"heart", "coin", "star", "shield", "bolt", "gem"};
    const glm::quat facing = glm::angleAxis(glm::radians(CAMERA_PITCH), glm::vec3(1, 0, 0));
    constexpr int ENEMIES = 140;
    for (int i = 0; i < ENEMIES; ++i) {
        // Divides by ENEMIES rather than ENEMIES - 1, so the last walker starts at 139/140. A
        // walker at 1 would wrap round to the place of the one at 0.
        const float t = static_cast<float>(i) / static_cast<float>(ENEMIES);
        // Spreads neighbours across the path without a random generator, so each run gets the same
        // crowd. For i = 0, 1, 2 the remainders are 0, 4, 8, which give -0.5, -0.14 and 0.23; all
        // eleven values turn up before the pattern repeats.
        const float side = static_cast<float>((i * 37) % 11) / 11.0f - 0.5f;
        GameObject& o = Model(s, enemy, enemyMaterials[static_cast<size_t>(i % 3)], PathPoint(t));
        b.walkers.push_back({&o.transform(), t, side});
        ++b.models;
        if (i % 2 == 0) {
            GameObject& icon = s.CreateObject("Icon", &o.transform());
            icon.transform().SetLocalPosition({0, 2.1f, 0});
            icon.transform().SetRotation(facing);
            auto& sprite = icon.AddComponent<SpriteRenderer>();
            sprite.sprite = icons[i % 6];
            sprite.size = {0.6f, 0.6f};
            ++b.sprites;
        }
    }
    for (int i = 0; i < 2 * HERO_ROWS * HERO_COLUMNS; ++i) {
        // Even numbers go left and odd ones right, two heroes per cell number. For i = 7 that is
        // side 1 and cell 3, which is row 1, column 0.
        const int side = i % 2 ? 1 : -1, cell = i / 2;
        GameObject& o = Model(s, hero, heroMaterials[static_cast<size_t>(cell % 3)],
                              HeroCell(side, cell / HERO_COLUMNS, cell % HERO_COLUMNS), glm::vec3(0.85f));
        // Turns the hero's +z axis 25 degrees towards the path: on the right side (1) the angle is
        // -25, which swings +z towards -x. It comes before the icon is created, so that the icon's
        // own world rotation is not turned along with it.
        o.transform().SetRotation(glm::angleAxis(glm::radians(side * -25.0f), glm::vec3(0, 1, 0)));
        ++b.models;
        // With three columns this picks column 0, the heroes nearest the path.
        if (cell % 3 == 0) {
            GameObject& icon = s.CreateObject("Level", &o.transform());
            icon.transform().SetLocalPosition({0, 1.9f, 0});
            icon.transform().SetRotation(facing);
            auto& sprite = icon.AddComponent<SpriteRenderer>();
            sprite.sprite = "star";
            sprite.size = {0.55f, 0.55f};
            ++b.sprites;
        }
    }
    for (int i = 0; i < 10; ++i) {
        GameObject& o = s.CreateObject("Sparks");
        o.transform().SetPosition(PathPoint(0.08f + 0.09f * static_cast<float>(i)) + glm::vec3(0, 1.0f, 0));
        // Turns the emitter's +z axis straight up, so the sparks rise from the path.
        o.transform().SetRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
        auto& fx = o.AddComponent<ParticleEffect>();
        fx.main.duration = 1.0f;
        fx.main.startLifetime = ParticleRange(0.8f, 1.2f);
        fx.main.startSpeed = ParticleRange(1.5f, 3.5f);
        fx.main.startSize = ParticleRange(0.18f, 0.38f);
        fx.main.startColor = i % 2 ? glm::vec4(1.0f, 0.75f, 0.25f, 1.0f) : glm::vec4(0.55f, 0.85f, 1.0f, 1.0f);
        fx.main.gravityModifier = 0.4f;
        // The cap sets the particle count, not the rate: 60 a second with a life of at least 0.8 s
        // would keep 48 or more alive, so each effect stays near 30 and the ten together near 300.
        // Lowering the rate or the lifetime far enough would make the load vary.
        fx.main.maxParticles = 30;
        fx.main.simulationSpace = ParticleSimulationSpace::World;
        fx.emission.rateOverTime = 60.0f;
        fx.shape.angle = 35.0f;
        fx.shape.radius = 0.2f;
        // Fixed and different for each effect, so the sparks do not move in step yet repeat from
        // run to run.
        fx.randomSeed = static_cast<uint32_t>(i + 1);
        b.effects.push_back(&fx);
    }
}

// Both anchors are the same point, so `size` is the full size of the widget and `position` is
// measured from that point. With the anchor (0.5, 1), a y of -80 lies 80 units below the top edge
// of the parent. Each call adds to b.widgets, which ends the filler loop in BuildInterface.
RectTransform& Ui(Battle& b, Transform& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    ++b.widgets;
    RectTransform& r = *GetRectTransform(CreateUiObject("Widget", &parent));
    r.SetAnchors(anchor, anchor);
    r.SetAnchoredPosition(position);
    r.SetSizeDelta(size);
    return r;
}

Image& Img(Battle& b, Transform& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 color,
           const char* sprite = "") {
    Image& image = Ui(b, parent, anchor, position, size).gameObject().AddComponent<Image>();
    image.SetColor(color);
    image.SetSprite(sprite);
    return image;
}

// Repeats the placement of Ui instead of calling it, because Ui would count the label as a widget
// and the filler loop would then stop with fewer than 150 images.
Text& Label(Battle& b, Transform& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size, const char* text,
            int fontSize, glm::vec4 color = {1, 1, 1, 1}, TextAnchor align = TextAnchor::MiddleCenter) {
    ++b.texts;
    RectTransform& r = *GetRectTransform(CreateUiObject("Label", &parent));
    r.SetAnchors(anchor, anchor);
    r.SetAnchoredPosition(position);
    r.SetSizeDelta(size);
    Text& t = r.gameObject().AddComponent<Text>();
    t.SetText(text);
    t.SetFontSize(fontSize);
    t.SetBold(true);
    t.SetColor(color);
    t.SetAlignment(align);
    // Keeps the label out of pointer hit tests.
    t.SetRaycastTarget(false);
    return t;
}

// Lays out a full battle interface under one canvas: 30 labels and exactly 150 images. Order
// matters, since later siblings are drawn over earlier ones: panels and backings come before the
// icons, bars and texts that lie on them.
void BuildInterface(Scene& s, Battle& b) {
    GameObject& canvasObject = CreateUiObject(s, "Canvas");
    canvasObject.AddComponent<Canvas>();
    Transform& root = canvasObject.transform();
    const glm::vec4 panel(0.16f, 0.13f, 0.24f, 0.82f), white(1.0f);
    const glm::vec2 top(0.5f, 1.0f), bottom(0.5f, 0.0f);

    // Top bar: currencies, wave, pause, the castle's health.
    Img(b, root, top, {0, -80}, {1040, 130}, panel);
    Img(b, root, top, {-440, -80}, {84, 84}, white, "coin");
    Label(b, root, top, {-310, -80}, {180, 80}, "1250", 48, white, TextAnchor::MiddleLeft);
    Img(b, root, top, {-140, -80}, {84, 84}, white, "gem");
    Label(b, root, top, {-10, -80}, {160, 80}, "36", 48, white, TextAnchor::MiddleLeft);
    Label(b, root, top, {200, -80}, {260, 80}, "Wave 7/20", 44, {1.0f, 0.88f, 0.4f, 1.0f});
    Img(b, root, top, {440, -80}, {96, 96}, {0.95f, 0.45f, 0.3f, 1.0f}, "circle");
    Img(b, root, top, {440, -80}, {50, 50}, white, "pause");
    Img(b, root, top, {0, -190}, {700, 40}, {0.1f, 0.08f, 0.14f, 0.9f});
    // Ten units smaller than the dark bar behind it in both directions, which leaves a border of 5
    // all round. The fill of 0.7 matches the \"Castle 70%\" label.
    Image& health = Img(b, root, top, {0, -190}, {690, 30}, {0.95f, 0.3f, 0.35f, 1.0f});
    health.SetType(ImageType::Filled);
    health.SetFillMethod(FillMethod::Horizontal);
    health.SetFillAmount(0.7f);
    Img(b, root, top, {-380, -190}, {64, 64}, white, "heart");
    Label(b, root, top, {0, -250}, {400, 60}, "Castle 70%", 34, white);

    // Hero panel: five cards with icon, level, cost, cooldown and rating pips.
    Img(b, root, bottom, {0, 190}, {1060, 360}, panel);
    const char* icons[] = {"bolt", "shield", "star", "heart", "gem"};
    const glm::vec4 cardColors[] = {{0.33f, 0.55f, 0.95f, 1},
                                    {0.55f, 0.75f, 0.35f, 1},
                                    {0.95f, 0.62f, 0.25f, 1},
                                    {0.86f, 0.36f, 0.5f, 1},
                                    {0.58f, 0.42f, 0.9f, 1}};
    const char* levels[] = {"Lv 3", "Lv 1", "Lv 5", "Lv 2", "Lv 4"};
    const char* costs[] = {"120", "80", "300", "150", "220"};
    for (int i = 0; i < 5; ++i) {
        // Five cards centred on the panel, from x = -420 to x = 420.
        const float x = -420.0f + 210.0f * static_cast<float>(i);
        Img(b, root, bottom, {x, 230}, {190, 250}, cardColors[i]);
        Img(b, root, bottom, {x, 250}, {170, 150}, {1, 1, 1, 0.25f});
        Img(b, root, bottom, {x, 255}, {110, 110}, white, icons[i]);
        Label(b, root, bottom, {x, 330}, {170, 40}, levels[i], 30, white);
        // A translucent pie over the icon. Its fill differs from card to card, from 0.15 on the
        // first to 0.83 on the last, so the radial fill is drawn at five different angles.
        Image& cooldown = Img(b, root, bottom, {x, 255}, {150, 150}, {0.05f, 0.05f, 0.1f, 0.45f});
        cooldown.SetType(ImageType::Filled);
        cooldown.SetFillMethod(FillMethod::Radial360);
        cooldown.SetFillAmount(0.15f + 0.17f * static_cast<float>(i));
        Img(b, root, bottom, {x - 40, 140}, {44, 44}, white, "coin");
        Label(b, root, bottom, {x + 20, 140}, {100, 44}, costs[i], 32, white, TextAnchor::MiddleLeft);
        // Card i shows i + 1 bright stars and fades the rest: the third card (i = 2) has three
        // bright and two faded.
        for (int p = 0; p < 5; ++p)
            Img(b, root, bottom, {x - 60 + 30.0f * static_cast<float>(p), 185}, {26, 26},
                p <= i ? glm::vec4(1.0f) : glm::vec4(1, 1, 1, 0.3f), "star");
        Image& bar = Img(b, root, bottom, {x, 110}, {160, 14}, {0.2f, 0.95f, 0.5f, 1.0f});
        bar.SetType(ImageType::Filled);
        bar.SetFillMethod(FillMethod::Horizontal);
        bar.SetFillAmount(0.2f * static_cast<float>(i + 1));
    }
    // Buttons along the bottom edge.
    const char* buttons[] = {"Merge", "Sell", "Speed x2"};
    for (int i = 0; i < 3; ++i) {
        const float x = -340.0f + 340.0f * static_cast<float>(i);
        Img(b, root, bottom, {x, 40}, {300, 64}, {0.98f, 0.78f, 0.25f, 1.0f});
        Label(b, root, bottom, {x, 40}, {280, 60}, buttons[i], 36, {0.25f, 0.16f, 0.1f, 1.0f});
    }
    // Floating damage numbers and a wave banner over the battlefield.
    const char* numbers[] = {"-12", "-8", "-25", "-4", "CRIT 60", "-9", "-15", "-3", "+5", "-18", "-7", "-30"};
    for (int i = 0; i < 12; ++i) {
        // Scatters the numbers over the battlefield: x moves right by 70 each time while y falls
        // in a sawtooth. For i = 4, y is 1200 - 240 - 180 = 780, and for i = 5 it jumps back up to
        // 975.
        const float x = -380.0f + 70.0f * static_cast<float>(i),
                    y = 1200.0f - 60.0f * static_cast<float>(i % 5) - 45.0f * static_cast<float>(i);
        Label(b, root, {0.5f, 0.0f}, {x, y}, {220, 70}, numbers[i], i == 4 ? 46 : 38,
              i == 4 ? glm::vec4(1.0f, 0.85f, 0.2f, 1.0f) : glm::vec4(1.0f, 0.35f, 0.3f, 1.0f));
    }
    // Life pips and item slots fill the rest of the widget budget.
    for (int i = 0; i < 10; ++i)
        Img(b, root, top, {-450.0f + 44.0f * static_cast<float>(i), -290}, {38, 38},
            i < 7 ? white : glm::vec4(1, 1, 1, 0.25f), "heart");
    // Ends because each Img call raises b.widgets by one. The images above come to 77, so 73
    // fillers are added. If the interface above ever grows past 150, the loop adds none and the
    // count simply ends higher.
    while (b.widgets < 150) {
        // The running count doubles as the slot number in a column of twelve. The first filler has
        // k = 77 and takes slot 5, at y = -20; after slot 11 the column starts again from the top,
        // so the translucent squares lie several deep and add blending work.
        const int k = b.widgets;
        Img(b, root, {1.0f, 0.5f}, {-70.0f, 300.0f - 64.0f * static_cast<float>(k % 12)}, {56, 56},
            {0.16f, 0.13f, 0.24f, 0.5f});
    }
    // Created last so that it is drawn over everything else on the canvas.
    Label(b, root, {0.5f, 0.5f}, {0, 380}, {900, 120}, "Boss incoming!", 64, {1.0f, 0.95f, 0.85f, 0.9f});
}

void BuildBattle(Scene& s, Battle& b) {
    Shader::SetGlobalColor("_SkyColor", {0.5f, 0.74f, 0.96f, 1});
    Shader::SetGlobalColor("_HorizonColor", {0.86f, 0.93f, 0.98f, 1});
    Shader::SetGlobalColor("_GroundColor", {0.45f, 0.66f, 0.36f, 1});
    GameObject& cam = s.CreateObject("Camera");
    cam.SetTag("MainCamera");
    // The middle of the view meets the ground 30 / tan(56°) = 20.2 units ahead, at z of about
    // -4.3. Height, distance and pitch belong together: changing one alone moves the board out of
    // the middle of the frame.
    cam.transform().SetPosition({0, 30.0f, -24.5f});
    cam.transform().SetRotation(glm::angleAxis(glm::radians(CAMERA_PITCH), glm::vec3(1, 0, 0)));
    cam.AddComponent<Camera>().fieldOfView = 44.0f;
    BuildGround(s);
    BuildUnits(s, b);
    BuildInterface(s, b);
}

// Walkers move along the path and bob, so every model changes every frame.
void Animate(Battle& b, double time) {
    for (Walker& w : b.walkers) {
        // Computed from the fixed starting place and the absolute time, so no error builds up and
        // the same time gives the same picture. At 0.01 per second a walker needs 100 seconds for
        // the whole path.
        float t = w.along + static_cast<float>(time) * 0.01f;
        // Keeps the fraction, which sends a walker from the castle back to the far end: 1.2
        // becomes 0.2.
        t -= std::floor(t);
        glm::vec3 p = PathPoint(t);
        // Looks a little ahead to find the walking direction. The clamp keeps that point on the
        // path: from t = 0.995 it looks at 1.0, not 1.005.
        const glm::vec3 ahead = PathPoint(std::min(t + 0.01f, 1.0f));
        // Close to the end of the path the two points nearly meet, and normalizing a zero vector
        // would give NaN. The small push along -z prevents that; it cannot cancel the real step,
        // because z never grows along the path.
        const glm::vec3 dir = glm::normalize(glm::vec3(ahead.x - p.x, 0, ahead.z - p.z) + glm::vec3(0, 0, -1e-4f));
        // (-dir.z, 0, dir.x) is the heading turned by a right angle on the ground and has length
        // 1, so walkers keep their lane through the bends, from 0.45 on one side to 0.37 on the
        // other.
        p += glm::vec3(-dir.z, 0, dir.x) * w.side * 0.9f;
        // Height swings between 0.05 and 0.11. The term with `along` shifts the phase, so the
        // crowd does not hop in unison.
        p.y = 0.05f + 0.06f * std::abs(std::sin(static_cast<float>(time) * 9.0f + w.along * 40.0f));
        // By default glm's quatLookAt points the local -z axis along its argument, so the negated
        // heading makes +z face the way the walker goes.
        w.transform->SetPositionAndRotation(p, glm::quatLookAt(-dir, glm::vec3(0, 1, 0)));
    }
}

// The synthetic battle with its own engine harness and renderer. `battle` points into the scene
// held by `harness`, so the two must stay together. When the backend cannot start, the constructor
// prints the reason and leaves `ok` false with no scene built; Frame must not be called then.
struct Rig {
    Harness harness;
    SdlBackend backend;
    Battle battle;
    bool ok = false;

    explicit Rig(int scale) {
        SdlOptions options;
        options.headlessOffscreen = true;
        options.audio = false;
        options.width = 540 * scale;
        options.height = 960 * scale;
        options.staticLayers = 1u << GROUND_LAYER;
        std::string error;
        if (!backend.Init(options, &error)) {
            std::fprintf(stderr, "render_bench: %s\n", error.c_str());
            return;
        }
        harness.BuildScene([&](Scene& s) { BuildBattle(s, battle); });
        // 90 steps are 1.5 seconds, longer than the longest particle life of 1.2, so the first
        // sparks have already died and births balance deaths.
        harness.Step(90, FRAME);  // particles reach their steady count
        ok = true;
    }
    // One measured frame: walkers, particles, drawing and presenting. The harness is not stepped
    // here, so the effects have to be advanced by hand and the cost of the engine's main loop
    // stays out of the figure.
    void Frame(double time) {
        Animate(battle, time);
        for (ParticleEffect* fx : battle.effects) fx->Simulate(static_cast<float>(FRAME));
        backend.Draw();
        backend.Present();
    }
};

void BM_RenderBattleFrame(benchmark::State& state) {
    Rig rig(static_cast<int>(state.range(0)));
    if (!rig.ok) {
        state.SkipWithError("no SDL backend");
        return;
    }
    double time = 0;
    // These frames come before the allocation count starts, so filling the caches is neither timed
    // nor counted.
    for (int i = 0; i < 10; ++i) rig.Frame(time += FRAME);  // warm caches (text textures, scratch)
    {
        // Declared after the warm-up and in a block of its own: it reads the allocation count here
        // and writes allocs_per_frame when the block closes, once the loop has finished and the
        // iteration count is final.
        gk::bench::AllocationReport allocations(state);
        for (auto _ : state) rig.Frame(time += FRAME);
    }
    // Read after the loop, so these counters describe the last frame drawn, not an average as in
    // BM_RenderRealBattle.
    const DrawStats& stats = rig.backend.stats();
    state.counters["triangles"] = stats.triangles;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["texts"] = stats.texts;
    state.counters["meshes"] = stats.meshes;
    state.counters["particles"] = stats.particles;
    state.counters["backdrop_redrawn"] = stats.backgroundRedrawn ? 1 : 0;
    state.counters["models"] = rig.battle.models;
    state.counters["widgets"] = rig.battle.widgets;
}
BENCHMARK(BM_RenderBattleFrame)->Arg(1)->Arg(2)->ArgName("scale")->Unit(benchmark::kMillisecond);

// The real battle: a first launch with the tutorial already done, the bot playing from the
// bootstrap scene through the menu into level 1 until the first enemy of its third wave walks.
struct RealBattle {
    // Member order matters, since destruction runs from the bottom up: the bot goes before the
    // harness whose engine it was given, the harness before the content its scenes were registered
    // with, and the data directory last, when nothing that might use it is left.
    gk::bench::BenchDataDirectory dir;
    game::ContentDatabase content;
    Harness harness;
    SdlBackend backend;
    std::unique_ptr<game::autoplay::AutoplayBot> bot;
    std::string error;

    // Returns early on failure with `error` set. A live `bot` is the sign of success, so the
    // failure paths either never create it or reset it.
    explicit RealBattle(int scale) {
        Log::SetStderrMinimum(LogType::Exception);
        Application::SetHeadless(true);
        if (!dir.ok() || !content.Load().ok) {
            error = "no data directory or broken content";
            return;
        }
        // Both saves have to be in place before the bootstrap scene loads, so that the game finds
        // the tutorial finished and level 1 current. They land in the temporary directory, because
        // `dir` has already redirected files and preferences there.
        Preferences::SetInt(game::GameplayTutorialManager::SAVE_NAME, game::GameplayTutorialManager::LEVEL_FINISHED);
        game::LevelStatusManager::Data status;
        status.currentLevel = 1;
        game::SaveUtility::SaveToDisk(game::LevelStatusManager::SAVE_NAME, status);
        // A fixed seed, set before the scenes and the bot exist, so that each run plays towards
        // the same battle.
        Random::Seed(1);
        SdlOptions options;
        options.headlessOffscreen = true;
        options.audio = false;
        options.width = 540 * scale;
        options.height = 960 * scale;
        options.ambiance = gk::app::GameAmbianceNames();
        if (!backend.Init(options, &error)) return;
        game::RegisterGameScenes(harness.engine(), content);
        game::autoplay::BotOptions botOptions;
        botOptions.playMeta = false;
        botOptions.KeepRevivePrice(content.economy());
        bot = std::make_unique<game::autoplay::AutoplayBot>(harness.engine(), botOptions);
        harness.engine().LoadSceneNow(game::BOOTSTRAP_SCENE);
        // At most 18000 frames, five minutes of game time, so a bot that gets stuck ends in an
        // error rather than an endless loop.
        for (int frame = 0; frame < 60 * 60 * 5; ++frame) {
            Advance();
            if (MidWave()) return;
        }
        error = "the bot never reached the middle of a wave";
        // Makes ok() return false, since the bot exists by now although the battle was not
        // reached.
        bot.reset();
    }
    bool ok() const { return bot != nullptr; }
    // Gives 0 in scenes without a path manager, such as the menu, so it can be called at any point
    // of the run.
    int Enemies() {
        const auto* path = harness.engine().FindObjectOfType<game::EnemyPathManager>();
        return path ? path->GetEnemyCount() : 0;
    }
    bool MidWave() {
        game::WaveManager* waves = game::WaveManager::Instance();
        // Wave indices start at 0, so 2 is the third wave. The null check covers the scenes before
        // the battle, and the object search in Enemies() comes last so that it is skipped until
        // the cheaper tests pass.
        return waves && waves->IsWaveActive() && waves->GetCurrentWaveIndex() >= 2 && Enemies() >= 1;
    }
    // One game frame under the bot's control. The two bot calls must enclose exactly one step, and
    // AfterFrame is told the same length the step used.
    void Advance() {
        bot->BeforeFrame();
        harness.Step(1, FRAME);
        bot->AfterFrame(FRAME);
    }
};

void BM_RenderRealBattle(benchmark::State& state) {
    RealBattle battle(static_cast<int>(state.range(0)));
    if (!battle.ok()) {
        state.SkipWithError(battle.error.c_str());
        return;
    }
    // Warms the caches with the same sequence as the measured loop, so first-time work stays out
    // of the timing and the allocation count.
    for (int i = 0; i < 10; ++i) {
        battle.Advance();
        battle.backend.Draw();
        battle.backend.Present();
    }
    // Summed by hand instead of with AllocationReport, which would also count what the game and
    // the bot allocate in Advance between the drawn frames.
    uint64_t allocations = 0;
    double enemies = 0, drawCalls = 0, triangles = 0, meshes = 0, texts = 0, particles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        battle.Advance();
        // Taken after Advance, so the difference below covers the drawing and not the game step.
        const uint64_t before = gk::bench::AllocationCount();
        state.ResumeTiming();
        battle.backend.Draw();
        battle.backend.Present();
        state.PauseTiming();
        allocations += gk::bench::AllocationCount() - before;
        const DrawStats& stats = battle.backend.stats();
        // Added up frame by frame because the battle changes as it is played; the totals are
        // divided by the number of frames at the end.
        drawCalls += stats.drawCalls;
        triangles += stats.triangles;
        meshes += stats.meshes;
        texts += stats.texts;
        particles += stats.particles;
        enemies += battle.Enemies();
        // The timer has to be running again when the iteration ends, because the library stops it
        // itself after the last one.
        state.ResumeTiming();
    }
    // The lower bound of 1 avoids a division by zero when no iteration was run.
    const double frames = std::max<double>(1.0, static_cast<double>(state.iterations()));
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["draw_calls"] = drawCalls / frames;
    state.counters["triangles"] = triangles / frames;
    state.counters["meshes"] = meshes / frames;
    state.counters["texts"] = texts / frames;
    state.counters["particles"] = particles / frames;
    state.counters["enemies"] = enemies / frames;
}
// Four seconds of the wave (it lasts about twelve): the same stretch of battle in every run.
BENCHMARK(BM_RenderRealBattle)->Arg(1)->Arg(2)->ArgName("scale")->Iterations(240)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    int scale = 1;
    bool real = false;
    // A separate first pass, so --scale and --real also work when they come after --png. Text that
    // is not a number reads as 0 and is raised to 1; if --scale is repeated, the last one counts.
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--scale=", 8) == 0) scale = std::max(1, std::atoi(argv[i] + 8));
        if (std::strcmp(argv[i], "--real") == 0) real = true;
    }
    // The first --png is handled and ends the program, so any later one is ignored and no
    // benchmark runs.
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--png=", 6) != 0) continue;
        // Both owners are declared outside the branches, so the scene and the backend that
        // `backend` points to are still alive when the picture is written below.
        std::unique_ptr<Rig> rig;
        std::unique_ptr<RealBattle> battle;
        SdlBackend* backend = nullptr;
        if (real) {
            battle = std::make_unique<RealBattle>(scale);
            if (!battle->ok()) {
                std::fprintf(stderr, "render_bench: %s\n", battle->error.c_str());
                return 1;
            }
            battle->Advance();
            backend = &battle->backend;
            backend->Draw();
            backend->Present();
        } else {
            rig = std::make_unique<Rig>(scale);
            if (!rig->ok) return 1;
            // A fixed time, so the picture shows the walkers in the same places on each run.
            rig->Frame(1.0);
            backend = &rig->backend;
        }
        const bool written = backend->RenderToPng(argv[i] + 6);
        const DrawStats& s = backend->stats();
        std::printf("%s: %d triangles, %d draw calls, %d texts, %d meshes, %d sprites, %d particles\n", argv[i] + 6,
                    s.triangles, s.drawCalls, s.texts, s.meshes, s.sprites, s.particles);
        // The exit code tells a calling script whether the picture was written.
        return written ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the flags it knows, and anything left over is an error. That
    // includes --scale or --real given without --png, which end the program here with code 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
