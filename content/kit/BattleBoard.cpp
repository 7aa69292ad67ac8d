// The battle board, built from the content database.
#include "content/kit/BattleBoard.h"

#include <algorithm>
#include <memory>
#include <string>

#include "battle/CastleHpDisplayer.h"
#include "battle/DamageCounterManager.h"
#include "battle/DamageStatistics.h"
#include "battle/DamageStatsPanel.h"
#include "battle/DamageScreenEffect.h"
#include "battle/EnemyPathManager.h"
#include "battle/EnvironmentManager.h"
#include "battle/GameManager.h"
#include "battle/GameStarter.h"
#include "battle/LevelStatusManager.h"
#include "battle/PlayerCastle.h"
#include "battle/ResumeDataManager.h"
#include "battle/GameSpeedButton.h"
#include "battle/StartWaveButton.h"
#include "battle/TimerManager.h"
#include "battle/WaveDependantObject.h"
#include "battle/WaveDisplayer.h"
#include "battle/WaveManager.h"
#include "content/database/BoardLayout.h"
#include "content/database/ContentDatabase.h"
#include "content/kit/ContentSprites.h"
#include "content/kit/HeroIcons.h"
#include "content/kit/CurrencyCounter.h"
#include "content/kit/HudKit.h"
#include "content/kit/InterfaceKit.h"
#include "content/kit/MapScenery.h"
#include "content/kit/SceneKit.h"
#include "content/kit/BattleEffects.h"
#include "content/kit/BattlePopups.h"
#include "content/kit/SettingsKit.h"
#include "engine/BoxCollider.h"
#include "engine/LayerMask.h"
#include "heroes/BackpackManager.h"
#include "heroes/DragManager.h"
#include "heroes/EraserGridCell.h"
#include "heroes/EraserGridController.h"
#include "heroes/GridCell.h"
#include "heroes/GridCellLock.h"
#include "heroes/GridController.h"
#include "heroes/GridLayout.h"
#include "heroes/HeroSpecialAttackButton.h"
#include "heroes/HeroSpecialAttackLister.h"
#include "heroes/InputManager.h"
#include "heroes/SummonHeroButton.h"
#include "heroes/TouchSurface.h"
#include "progression/CardCollectionManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInputDispatcher.h"
#include "foundation/CanvasVisibilityController.h"
#include "foundation/PoolingManager.h"
#include "foundation/SaveUtility.h"
#include "interface/AmbianceManager.h"
#include "interface/ButtonInteraction.h"
#include "interface/CameraManager.h"
#include "content/kit/GameSounds.h"
#include "interface/GlobalAudioManager.h"
#include "interface/NotchSafeArea.h"
#include "interface/PopupManager.h"
#include "interface/ToastMessagePopup.h"
#include "interface/WorldLabel.h"
#include "interface/WorldLabelLayer.h"
#include "progression/ResourceController.h"
#include "progression/ResourceManager.h"

namespace game {

namespace {

using engine::GameObject;
using engine::PrimitiveShape;
using engine::RectTransform;
using engine::Transform;

// Height of the road boxes. They stand on the ground's top at y = 0, so the road surface lies at
// 0.04 on a path whose points have y = 0.
constexpr float PATH_THICKNESS = 0.04f;
constexpr float GROUND_THICKNESS = 0.2f;
// Extents along x and z. With the centre below, the ground reaches from -17 to 17 in x and from
// -13.5 to 30.5 in z; a map path outside that range would run off it.
constexpr glm::vec2 GROUND_SIZE{34.0f, 44.0f};
const glm::vec3 GROUND_CENTRE{0.0f, 0.0f, 8.5f};  // under every map, whatever its path
// Sorting order of the popup canvas. The hud canvas sets no order of its own, so a value raised
// here is what keeps popups over the hud.
constexpr int POPUP_CANVAS_ORDER = 10;

const glm::vec4 WHITE{1.0f};
const glm::vec4 PANEL{0.0f, 0.0f, 0.0f, 0.45f};
const glm::vec4 HEART_RED{0.91f, 0.25f, 0.24f, 1.0f};
const glm::vec4 START_GREEN{0.25f, 0.73f, 0.31f, 1.0f};
const glm::vec4 SPEED_BLUE{0.27f, 0.47f, 0.86f, 1.0f};  // the summon button's blue: a button, not a caption
const glm::vec4 SPEED_ORANGE{0.93f, 0.55f, 0.15f, 1.0f};
const glm::vec4 SYMBOL_DARK{0.12f, 0.12f, 0.18f, 1.0f};
const glm::vec4 SPECIAL_UNCHARGED_TINT{0.38f, 0.38f, 0.42f, 1.0f};

// Each call makes a new material, so changing the castle's does not touch the board's. BuildBoard
// calls it once and shares the result between all its sceneries.
std::shared_ptr<engine::Material> BoardMaterial() {
    return std::make_shared<engine::Material>("Toon/Opaque", "Battle board");
}

// ---- world ----

void BuildCamera(engine::Scene& scene, const BattleSettings& battle) {
    GameObject& object = scene.CreateObject("Main Camera");
    object.SetTag("MainCamera");
    object.transform().SetPosition(battle.camera.position);
    // Must follow SetPosition, because the viewing direction is worked out from where the camera
    // stands at this moment.
    object.transform().LookAt(battle.camera.lookAt);
    auto& camera = object.AddComponent<engine::Camera>();
    camera.fieldOfView = battle.camera.fieldOfView;
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    // The cleared background takes the sky colour from the ambiance settings, so the empty part of
    // the picture matches the ambiance set up by BuildAmbiance.
    camera.backgroundColor = battle.ambiance.skyColor;
    auto& manager = object.AddComponent<CameraManager>();
    // Both pointers lead to this same object, so the manager, the camera and the transform share
    // one lifetime.
    manager.mainCam = &camera;
    manager.gameCam = &object.transform();
}

void BuildAmbiance(engine::Scene& scene, const AmbianceSettings& settings) {
    // The values are copied one by one into the component, so a field added to AmbianceSettings
    // has no effect here until it gets a line of its own.
    auto& ambiance = scene.CreateObject("AmbianceManager").AddComponent<AmbianceManager>();
    ambiance.skyColor = settings.skyColor;
    ambiance.horizonColor = settings.horizonColor;
    ambiance.groundColor = settings.groundColor;
    ambiance.shadowColor = settings.shadowColor;
    ambiance.fogColor = settings.fogColor;
    ambiance.linearFogStart = settings.linearFogStart;
    ambiance.linearFogDepth = settings.linearFogDepth;
}

// The board of one scenery variant: the ground, the path as a flat box per segment (each long
// enough to cover the corner it turns at) and a dark pad where enemies appear. Three objects, not
// one mesh: the drawer sorts the parts of a mesh by their centres, which would put the wide ground
// over the far half of the path; flat objects of their own sort by their far edges instead.
GameObject& BuildEnvironment(engine::Scene& scene, Transform& parent, const EnvironmentSettings& environment,
                             const std::vector<glm::vec3>& path, const std::shared_ptr<engine::Material>& material) {
    GameObject& root = scene.CreateObject(environment.name, &parent);

    // The box is centred half its thickness below zero: with 0.2 it spans y = -0.2 to 0, which
    // puts the walkable surface at exactly y = 0.
    auto ground = std::make_shared<engine::Mesh>(environment.name + " ground");
    ground->AddPart(PrimitiveShape::Box, {GROUND_CENTRE.x, -GROUND_THICKNESS * 0.5f, GROUND_CENTRE.z},
                    {GROUND_SIZE.x, GROUND_THICKNESS, GROUND_SIZE.y}, environment.groundColor);
    world::MakeMeshObject(scene, "Ground", &root.transform(), ground, material);

    auto road = std::make_shared<engine::Mesh>(environment.name + " path");
    // Writing the test as i + 1 < size, not i < size - 1, keeps an empty path from wrapping the
    // unsigned size; a path of zero or one point simply adds no segment.
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const glm::vec3 a = path[i], b = path[i + 1];
        const glm::vec3 along = b - a;
        // Midpoint of the segment, lifted by half the thickness so that the box rests on the
        // ground instead of being half sunk in it.
        const glm::vec3 middle = (a + b) * 0.5f + glm::vec3(0.0f, PATH_THICKNESS * 0.5f, 0.0f);
        // The extra PATH_WIDTH adds half a width beyond each end, which fills the corner squares.
        // A segment from z = 0 to z = 6 gets a box of length 6 + PATH_WIDTH centred at z = 3.
        // LookRotation turns the box's z axis, its long side, along the segment.
        road->AddPart(PrimitiveShape::Box, middle, {PATH_WIDTH, PATH_THICKNESS, glm::length(along) + PATH_WIDTH},
                      environment.pathColor, engine::LookRotation(along));
    }
    // A path of fewer than two points leaves the mesh empty, and then no Path object is made.
    if (!road->isEmpty()) world::MakeMeshObject(scene, "Path", &root.transform(), road, material);

    if (!path.empty()) {
        auto pad = std::make_shared<engine::Mesh>(environment.name + " spawn pad");
        // The pad marks the first path point. Its centre lies at 1.5 thicknesses, 0.06 above the
        // point, over the road's top at 0.04, so the two surfaces do not coincide. The factor
        // darkens red, green and blue to 45% and keeps the alpha.
        pad->AddPart(PrimitiveShape::Cylinder, path.front() + glm::vec3(0.0f, PATH_THICKNESS * 1.5f, 0.0f),
                     {PATH_WIDTH * 1.3f, PATH_THICKNESS, PATH_WIDTH * 1.3f},
                     environment.pathColor * glm::vec4(0.45f, 0.45f, 0.45f, 1.0f));
        world::MakeMeshObject(scene, "SpawnPad", &root.transform(), pad, material);
    }
    return root;
}

// Builds every scenery of the battle settings around the same path and leaves only the one at
// index variant active. A variant outside the list would leave all of them inactive and the battle
// without a ground.
void BuildBoard(engine::Scene& scene, const BattleSettings& battle, const MapSettings& map, int variant) {
    auto& environments = scene.CreateObject("EnvironmentManager").AddComponent<EnvironmentManager>();
    // One material for all sceneries: their colours are given to the mesh parts, so the material
    // need not differ.
    const auto material = BoardMaterial();
    for (size_t i = 0; i < battle.environments.size(); ++i) {
        GameObject& board =
            BuildEnvironment(scene, environments.transform(), battle.environments[i], map.path, material);
        // Authored with the chosen level's scenery; the manager repeats the choice for a level
        // entered from the menu.
        board.SetActive(static_cast<int>(i) == variant);
        // Appended in the order of the settings, so an index into this list and an
        // environmentVariant mean the same scenery.
        environments.environments.emplace_back(&board);
    }
}

// Turns the map's points into child objects and lists them in travel order. The first point is the
// one BuildEnvironment puts the spawn pad on, so both must be given the same list.
void BuildPath(engine::Scene& scene, const std::vector<glm::vec3>& points) {
    GameObject& object = scene.CreateObject("EnemyPathManager");
    auto& path = object.AddComponent<EnemyPathManager>();
    for (size_t i = 0; i < points.size(); ++i) {
        GameObject& point = scene.CreateObject("Point" + std::to_string(i), &object.transform());
        point.transform().SetPosition(points[i]);
        path.pathPoints.emplace_back(&point.transform());
    }
}

std::shared_ptr<engine::Mesh> CastleMesh() {
    const glm::vec4 stone{0.62f, 0.64f, 0.67f, 1.0f}, darkStone{0.5f, 0.52f, 0.56f, 1.0f};
    const glm::vec4 roof{0.75f, 0.22f, 0.19f, 1.0f}, gate{0.29f, 0.2f, 0.14f, 1.0f};
    auto mesh = std::make_shared<engine::Mesh>("Castle");
    // The gate faces +z, towards the path's last stretch.
    mesh->AddPart(PrimitiveShape::Box, {0.0f, 0.8f, -1.3f}, {3.2f, 1.6f, 1.6f}, stone);
    // The wall's front face lies at z = -1.3 + 0.8 = -0.5. The gate spans -0.53 to -0.43, so it is
    // sunk a little into the wall and stands 0.07 out of it; flush with the wall, the two faces
    // would flicker.
    mesh->AddPart(PrimitiveShape::Box, {0.0f, 0.55f, -0.48f}, {1.0f, 1.1f, 0.1f}, gate);
    // The sign mirrors the tower and its roof to both sides of the wall.
    for (float side : {-1.0f, 1.0f}) {
        mesh->AddPart(PrimitiveShape::Cylinder, {side * 1.7f, 1.2f, -1.3f}, {1.0f, 1.2f, 1.0f}, darkStone);
        mesh->AddPart(PrimitiveShape::Sphere, {side * 1.7f, 2.55f, -1.3f}, {1.05f, 0.9f, 1.05f}, roof);
    }
    // Five battlements at x = -1.2, -0.6, 0, 0.6 and 1.2. Each cube is 0.3 high and centred at
    // 1.75, so its bottom is at 1.6, the top of the wall, and its front is flush with the wall's
    // face.
    for (int i = -2; i <= 2; ++i)
        mesh->AddPart(PrimitiveShape::Box, {static_cast<float>(i) * 0.6f, 1.75f, -0.65f}, {0.3f, 0.3f, 0.3f}, stone);
    return mesh;
}

// Bursts of sparks while the castle is destroyed; played by the castle's fail sequence.
void AddExplosion(engine::Scene& scene, Transform& castle) {
    // A child of the castle, so the offset below is relative to it and the effect follows wherever
    // the settings place the castle.
    GameObject& object = scene.CreateObject("Explosion", &castle);
    object.transform().SetLocalPosition({0.0f, 1.2f, -1.0f});
    auto& fx = object.AddComponent<engine::ParticleEffect>();
    fx.main.duration = 2.5f;
    fx.main.loop = false;
    fx.main.playOnAwake = false;
    fx.main.startLifetime = {0.5f, 1.2f};
    fx.main.startSpeed = {3.0f, 7.0f};
    fx.main.startSize = {0.3f, 0.8f};
    fx.main.startColor = {1.0f, 0.55f, 0.15f, 1.0f};
    fx.main.gravityModifier = 0.5f;
    // Room for a whole run: 20 per second over 2.5 s is 50, and the two bursts add 80, so at most
    // about 130 particles are emitted. Raise this along with the rate or the bursts.
    fx.main.maxParticles = 150;
    fx.main.simulationSpace = engine::ParticleSimulationSpace::World;
    // Real time: the fail sequence pauses game time while the castle burns.
    fx.main.useUnscaledTime = true;
    fx.emission.rateOverTime = 20.0f;
    fx.emission.bursts = {{0.0f, 40}, {1.5f, 40}};
    fx.shape.shapeType = engine::ParticleShapeType::Sphere;
    fx.shape.radius = 1.2f;
}

// The root object carries the position and the hit points; the model and the explosion hang below
// it, so moving the root moves the whole castle.
void BuildCastle(engine::Scene& scene, const BattleSettings& battle) {
    GameObject& object = scene.CreateObject("PlayerCastle");
    object.transform().SetPosition(battle.castle.position);
    object.AddComponent<PlayerCastle>().maxHp = battle.castle.maxHp;
    world::MakeMeshObject(scene, "Model", &object.transform(), CastleMesh(), BoardMaterial());
    AddExplosion(scene, object.transform());
}

// ---- managers ----

void BuildManagers(engine::Scene& scene, const ContentDatabase& content, const SpawnerSO* spawner) {
    // Each manager gets a root object of its own and its configuration right after it is added.
    // Recipes and the spawner are handed over as pointers into the content, which must therefore
    // outlive the scene.
    scene.CreateObject("TimerManager").AddComponent<TimerManager>().playTimeMissionSO =
        content.MissionFor(MissionEvent::MinutePlayed);
    scene.CreateObject("GameManager").AddComponent<GameManager>();
    // The level list is copied into the manager, so later changes to it do not reach the content.
    scene.CreateObject("LevelStatusManager").AddComponent<LevelStatusManager>().levelInfos = content.levels();
    scene.CreateObject("PopupManager").AddComponent<PopupManager>();
    scene.CreateObject("GlobalAudioManager").AddComponent<GlobalAudioManager>().clipConfigs =
        GameClipConfigs();
    // Null when the content has no levels; BuildBattleBoard passes that on after logging it.
    scene.CreateObject("WaveManager").AddComponent<WaveManager>().spawnerSO = spawner;
    // The same recipe that BuildFeedback registers with the pool. The two must stay the same
    // object, since a pool is asked for by the address of its recipe.
    scene.CreateObject("DamageCounterManager").AddComponent<DamageCounterManager>().textRecipe =
        &content.damageTextRecipe();
    scene.CreateObject("DamageStatistics").AddComponent<DamageStatistics>();
    scene.CreateObject("EventSystem").AddComponent<engine::UiInputDispatcher>();
}

// ---- interface ----

using hud::Label;
using hud::Picture;
using hud::StretchedRect;
using hud::UiRect;

void BuildCurrencies(Transform& safeArea, const ContentDatabase& content) {
    // The counters are added in the order of the list below, gold before gems, and a currency the
    // content does not define is left out without an error.
    engine::Transform& row = BuildCurrencyRow(safeArea);
    // The battle shows its summoning gold and the gems that pay for revives.
    for (ResourceType type : {ResourceType::Gold, ResourceType::Gem})
        if (const CurrencySettings* currency = content.FindCurrency(type)) BuildCurrencyCounter(row, *currency);
}

// The row is centred on the top edge. The layout group places the hearts, so the position given to
// the single heart below has no lasting meaning, while its size sets how large they are.
void BuildHearts(Transform& safeArea, const CastleSettings& castle) {
    RectTransform& hearts = UiRect("CastleHpDisplayer", &safeArea, {0.5f, 1.0f}, {0.0f, -150.0f}, {420.0f, 90.0f});
    auto& layout = hearts.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    layout.SetSpacing(12.0f);
    layout.SetChildAlignment(engine::TextAnchor::MiddleCenter);
    auto& displayer = hearts.gameObject().AddComponent<CastleHpDisplayer>();
    displayer.fullHeartSprite = castle.fullHeartSprite;
    displayer.emptyHeartSprite = castle.emptyHeartSprite;
    // The template heart; the displayer copies it up to the castle's hit points.
    RectTransform& heart = UiRect("Heart", &hearts, {0.5f, 0.5f}, glm::vec2(0.0f), {80.0f, 80.0f});
    Picture(heart, castle.fullHeartSprite, HEART_RED);
}

void BuildWaveLabel(Transform& safeArea) {
    RectTransform& rect = UiRect("WaveDisplayer", &safeArea, {0.5f, 1.0f}, {0.0f, -244.0f}, {300.0f, 76.0f});
    Picture(rect, "", PANEL);  // keeps the label readable on the light sceneries
    engine::Text& text = Label(StretchedRect("Label", &rect), 50, engine::TextAnchor::MiddleCenter);
    // The panel picture and the displayer share one object, while the text is a child stretched
    // over it; the displayer needs the pointer to reach that text.
    rect.gameObject().AddComponent<WaveDisplayer>().waveNo = &text;
}

// The holder carries the StartWaveButton component and the visible button is its child.
// WaveDependantObject sits on the child, so hiding the button between taps leaves the holder and
// its component active.
StartWaveButton& BuildStartButton(Transform& safeArea, BackpackManager* roster) {
    RectTransform& holder = UiRect("StartWaveButton", &safeArea, {1.0f, 0.0f}, {-40.0f, 230.0f}, {330.0f, 130.0f});
    RectTransform& buttonRect = StretchedRect("StartButton", &holder);
    Picture(buttonRect, "", START_GREEN, true);
    buttonRect.gameObject().AddComponent<engine::Button>();
    buttonRect.gameObject().AddComponent<ButtonInteraction>();
    // Shown again between waves; the start button hides it when tapped.
    buttonRect.gameObject().AddComponent<WaveDependantObject>();
    Label(StretchedRect("Label", &buttonRect), 46, engine::TextAnchor::MiddleCenter).SetText("Start wave");

    auto& start = holder.gameObject().AddComponent<StartWaveButton>();
    // A wave starts once someone fights: the heroes on the battle grid.
    engine::Ref<BackpackManager> heroes(roster);
    start.activeHeroCount = [heroes] { return heroes ? heroes->GetActiveHeroCount() : 0; };
    return start;
}

// Beside the wave number, where it is clear of the board (the eraser lies above the start-wave
// button): 1× or 2×, picked at any time, in force while a wave runs.
void BuildSpeedButton(Transform& safeArea) {
    // On the same line as the wave label, which is 300 wide and centred: the label ends at x = 150
    // and this button, 150 wide around 250, begins at 175, so a gap of 25 remains.
    RectTransform& holder = UiRect("GameSpeedButton", &safeArea, {0.5f, 1.0f}, {250.0f, -244.0f}, {150.0f, 76.0f});
    RectTransform& buttonRect = StretchedRect("SpeedButton", &holder);
    auto& speed = holder.gameObject().AddComponent<GameSpeedButton>();
    // Starts in the same colour as normalColor, so the picture already agrees with the normal
    // speed before the component first changes it.
    speed.background = &Picture(buttonRect, "", SPEED_BLUE, true);
    speed.normalColor = SPEED_BLUE;
    speed.fastColor = SPEED_ORANGE;
    buttonRect.gameObject().AddComponent<engine::Button>();
    buttonRect.gameObject().AddComponent<ButtonInteraction>();
    speed.speedLabel = &Label(StretchedRect("Label", &buttonRect), 50, engine::TextAnchor::MiddleCenter);
}

// ---- hero board ----

constexpr uint32_t Bit(int layer) { return 1u << layer; }
// The layers a hero may be dropped on. AddGrid gives this mask to every grid, and the tutorial
// board later takes the eraser's bit out of it.
constexpr uint32_t DROP_LAYERS = Bit(BATTLE_GRID_LAYER) | Bit(BACKPACK_LAYER) | Bit(ERASER_LAYER);
// These two replace the camera placement of the battle settings when the hero board is built;
// without it the settings apply unchanged.
const glm::vec3 BOARD_CAMERA_POSITION{0.0f, 34.0f, -14.0f};
const glm::vec3 BOARD_CAMERA_LOOK_AT{0.0f, 0.0f, 5.0f};

// A cell: a flat box collider with its top at the cell's height, a slab, and a hidden lock.
GameObject& BuildGridCell(Transform* parent, bool eraser) {
    // Shared by both cell templates. The parts up to the slab exist in every cell, the bin and the
    // hover glow only in an eraser cell, and the lock is added to both kinds.
    GameObject& cell = engine::CreateGameObject(eraser ? "EraserCell" : "Cell", parent);
    const float side = eraser ? ERASER_CELL_SIZE : GRID_CELL_SIZE;
    cell.AddComponent<engine::BoxCollider>(glm::vec3(side, 0.2f, side), glm::vec3(0.0f, -0.1f, 0.0f));
    auto slab = std::make_shared<engine::Mesh>(eraser ? "Eraser slab" : "Cell slab");
    // The slab is 0.1 narrower than the cell, which leaves a visible seam between neighbours,
    // while the collider above covers the full side so that no touch falls between two cells.
    slab->AddPart(PrimitiveShape::Box, {0.0f, 0.03f, 0.0f}, {side - 0.1f, 0.06f, side - 0.1f},
                  eraser ? glm::vec4(0.75f, 0.25f, 0.22f, 1.0f) : glm::vec4(1.0f));
    if (eraser) {
        // A bin standing on the slab: body, lid and handle.
        slab->AddPart(PrimitiveShape::Box, {0.0f, 0.65f, 0.0f}, {1.3f, 1.2f, 1.0f}, {0.88f, 0.88f, 0.9f, 1.0f});
        // The parts are stacked without gaps: the body ends at y = 0.65 + 0.6 = 1.25, the lid
        // spans 1.25 to 1.39 and the handle 1.39 to 1.55. Changing one height means moving the
        // parts above it.
        slab->AddPart(PrimitiveShape::Box, {0.0f, 1.32f, 0.0f}, {1.6f, 0.14f, 1.2f}, {0.7f, 0.7f, 0.75f, 1.0f});
        slab->AddPart(PrimitiveShape::Box, {0.0f, 1.47f, 0.0f}, {0.5f, 0.16f, 0.25f}, {0.7f, 0.7f, 0.75f, 1.0f});
    }
    cell.AddComponent<engine::MeshFilter>(std::move(slab));
    cell.AddComponent<engine::MeshRenderer>();
    // Both kinds are handled through the base type from here on, so the lock can be attached in
    // one place.
    GridCell& gridCell = eraser ? cell.AddComponent<EraserGridCell>() : cell.AddComponent<GridCell>();
    if (eraser) {
        GameObject& glow = engine::CreateGameObject("HoverGlow", &cell.transform());
        glow.transform().SetLocalPosition({0.0f, 0.1f, 0.0f});
        // A sprite stands upright by default; the quarter turn about x lays it flat over the cell.
        glow.transform().SetLocalRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
        auto& sprite = glow.AddComponent<engine::SpriteRenderer>();
        sprite.sprite = "white";
        // Fully transparent at first, so the glow is present but unseen until its colour is
        // changed.
        sprite.color = glm::vec4(0.0f);
        sprite.size = glm::vec2(side);
        // The cast is valid because this branch runs only for eraser, the same condition that
        // created an EraserGridCell above.
        static_cast<EraserGridCell&>(gridCell).hoverGlow = &sprite;
    }
    GameObject& lock = engine::CreateGameObject("Lock", &cell.transform());
    // The lock has its own layer and its own collider just above the cell's top, so a ray can be
    // masked to hit locks apart from cells. DragManager's draggable mask includes this layer.
    lock.SetLayer(LOCK_LAYER);
    lock.AddComponent<engine::BoxCollider>(glm::vec3(1.6f, 0.1f, 1.6f), glm::vec3(0.0f, 0.05f, 0.0f));
    // A dark cover with a golden padlock: tap it to unlock the cell. The cover is a flat object of
    // its own, so a drop ghost over the cell draws on it rather than under the standing padlock.
    auto cover = std::make_shared<engine::Mesh>("Lock cover");
    cover->AddPart(PrimitiveShape::Box, {0.0f, 0.08f, 0.0f}, {1.85f, 0.06f, 1.85f}, {0.25f, 0.27f, 0.33f, 1.0f});
    // The cover hangs under the lock object, so switching the lock on or off takes the cover and
    // the padlock along together.
    GameObject& coverObject = engine::CreateGameObject("Cover", &lock.transform());
    coverObject.AddComponent<engine::MeshFilter>(std::move(cover));
    coverObject.AddComponent<engine::MeshRenderer>();
    auto padlock = std::make_shared<engine::Mesh>("Padlock");
    padlock->AddPart(PrimitiveShape::Box, {0.0f, 0.45f, 0.0f}, {0.8f, 0.6f, 0.35f}, {0.95f, 0.75f, 0.2f, 1.0f});
    padlock->AddPart(PrimitiveShape::Cylinder, {0.0f, 0.95f, 0.0f}, {0.55f, 0.45f, 0.2f}, {0.7f, 0.7f, 0.75f, 1.0f});
    lock.AddComponent<engine::MeshFilter>(std::move(padlock));
    lock.AddComponent<engine::MeshRenderer>();
    // The cell keeps this pointer although the lock is about to be switched off; it is the way to
    // bring the lock back for a cell that is locked.
    gridCell.lockIcon = &lock.AddComponent<GridCellLock>();
    // Cells start unlocked. Only those listed in lockedCells of the battle grid are meant to show
    // the lock.
    lock.SetActive(false);
    return cell;
}

// The template is a function-local static, built on the first call and kept until the program
// ends. Grids store its address, so a temporary would leave them with a dangling pointer.
const engine::Template& CellTemplate() {
    static const engine::Template templ{"Cell", [](Transform* p) -> GameObject& { return BuildGridCell(p, false); }};
    return templ;
}
// Same lifetime as the template above; the only difference is the flag that makes BuildGridCell
// add the bin and the glow.
const engine::Template& EraserCellTemplate() {
    static const engine::Template templ{"EraserCell", [](Transform* p) -> GameObject& { return BuildGridCell(p, true); }};
    return templ;
}

// One button of the special-attack bar: a disc in the hero's colour whose rim glows when ready,
// the special's icon with the charge fill over it, the hero's symbol in a corner and a caption.
const engine::Template& SpecialButtonTemplate() {
    // Also a static, because the lister keeps its address. Each call of the builder makes one
    // button and wires the parts to the component. The parts are created from back to front: glow,
    // icon, fill, symbol, caption.
    static const engine::Template templ{"SpecialAttackButton", [](Transform* parent) -> GameObject& {
        GameObject& root = engine::CreateUiObject("SpecialAttackButton", parent);
        engine::GetRectTransform(root)->SetSizeDelta({150.0f, 150.0f});
        auto& badge = root.AddComponent<engine::Image>();
        root.AddComponent<engine::Button>();
        auto& button = root.AddComponent<HeroSpecialAttackButton>();
        button.heroBadge = &badge;
        button.readyGlow = &Picture(StretchedRect("ReadyGlow", &root.transform()), "", WHITE, false);
        // Only the image is disabled, not its object, so showing the glow later takes no more than
        // enabling this one component.
        button.readyGlow->SetEnabled(false);
        // The icon waits dimmed; the fill draws the same icon in full colour as the charge grows.
        button.heroIcon = &Picture(UiRect("Icon", &root.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {124.0f, 124.0f}),
                                   "", SPECIAL_UNCHARGED_TINT, false);
        // Same anchor, offset and size as the dimmed icon. The two must stay equal, or the filled
        // part would not line up with the icon under it.
        RectTransform& fillRect = UiRect("Fill", &root.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {124.0f, 124.0f});
        auto& fill = fillRect.gameObject().AddComponent<engine::Image>();
        fill.SetType(engine::ImageType::Filled);
        fill.SetColor(WHITE);
        // The parts laid over the button do not take touches, so a tap anywhere on the disc
        // reaches the Button on the root.
        fill.SetRaycastTarget(false);
        button.buttonFill = &fill;
        // Anchored to the top left corner and pushed 8 units outwards. The white back keeps the
        // dark symbol readable on any hero colour.
        RectTransform& symbolBack = UiRect("SymbolBack", &root.transform(), {0.0f, 1.0f}, {-8.0f, 8.0f}, {64.0f, 64.0f});
        Picture(symbolBack, "", WHITE, false);
        button.heroSymbol = &Picture(StretchedRect("Symbol", &symbolBack), "", SYMBOL_DARK, false);
        button.specialAttackText = &Label(UiRect("Caption", &root.transform(), {0.5f, 1.0f}, {0.0f, 60.0f}, {300.0f, 60.0f}),
                                          40, engine::TextAnchor::MiddleCenter);
        return root;
    }};
    return templ;
}

// Common setup of the three grids. G is the controller type to add; the typed reference returned
// lets the caller set what only one grid needs, such as attackableGrid.
template <class G>
G& AddGrid(engine::Scene& scene, Transform& board, const char* name, int layer, const GridPlacement& placement,
           const engine::Template& cells, const std::vector<std::shared_ptr<engine::Material>>& materials) {
    GameObject& object = scene.CreateObject(name, &board);
    // The layer is what tells the grids apart in a mask, so it must be one of those combined in
    // DROP_LAYERS for heroes to be dropped here.
    object.SetLayer(layer);
    object.transform().SetPosition(placement.origin);
    G& grid = object.AddComponent<G>();
    grid.gridSize = placement.size;
    grid.moveableLayer = DROP_LAYERS;
    // Keeps the address only, so cells must outlive the grid; the callers pass the static
    // templates.
    grid.gridCellTemplate = &cells;
    grid.gridCellMaterials = materials;
    return grid;
}

BackpackManager& BuildHeroBoard(engine::Scene& scene, const ContentDatabase& content, PoolingManager& pools,
                                bool tutorialBoard) {
    // Builds the managers, the three grids and the roster, in that order, since the roster needs
    // pointers to all grids. The pool manager must already exist, because the erase effect's
    // recipe is added to it at the end.
    engine::LayerMask::SetLayerName(BATTLE_GRID_LAYER, "BattleGrid");
    engine::LayerMask::SetLayerName(BACKPACK_LAYER, "Backpack");
    engine::LayerMask::SetLayerName(ERASER_LAYER, "Eraser");
    engine::LayerMask::SetLayerName(LOCK_LAYER, "Lock");

    GameObject& managers = scene.CreateObject("HeroManagers");
    managers.AddComponent<InputManager>();
    auto& drag = managers.AddComponent<DragManager>();
    // A touch can pick up heroes and hit locks. The grid layers are left out, so a cell under a
    // hero is not picked in its place.
    drag.draggableLayer = Bit(BATTLE_HERO_LAYER) | Bit(LOCK_LAYER);
    drag.look = content.battle().dragFeedback;
    managers.AddComponent<CardCollectionManager>().mission = content.MissionFor(MissionEvent::HeroUnlocked);

    // Two materials shared by all three grids. The vector is const but the materials it points to
    // are not, which is why the second can still be darkened below.
    const std::vector<std::shared_ptr<engine::Material>> materials{
        std::make_shared<engine::Material>("Toon/Opaque", "Cell light"),
        std::make_shared<engine::Material>("Toon/Opaque", "Cell dark")};
    materials[1]->SetColor("_Color", glm::vec4(0.8f, 0.8f, 0.85f, 1.0f));
    GameObject& board = scene.CreateObject("GridLayout");
    board.AddComponent<GridLayout>();
    auto& battleGrid = AddGrid<GridController>(scene, board.transform(), "BattleGrid", BATTLE_GRID_LAYER,
                                               BATTLE_GRID_PLACEMENT, CellTemplate(), materials);
    // Set for this grid alone; the backpack and the eraser keep the default.
    battleGrid.attackableGrid = true;
    // Cell indices refer to the battle grid, so a change to its size calls for a look at the
    // locked cells in the content as well.
    for (const LockedCellSettings& locked : content.battle().lockedCells)
        battleGrid.lockedCellInfos.push_back({locked.cellIndex, locked.unlockCost});
    auto& backpackGrid = AddGrid<GridController>(scene, board.transform(), "Backpack", BACKPACK_LAYER,
                                                 BACKPACK_PLACEMENT, CellTemplate(), materials);
    auto& eraser = AddGrid<EraserGridController>(scene, board.transform(), "Eraser", ERASER_LAYER,
                                                 ERASER_PLACEMENT, EraserCellTemplate(), materials);
    // The bin's caption, pinned to it.
    auto& caption = eraser.gameObject().AddComponent<WorldLabel>();
    caption.caption = content.battle().eraserCaption;
    caption.look = content.battle().eraserLabel;
    Transform& heroes = scene.CreateObject("Heroes").transform();
    // Clears the eraser's bit and keeps the others, as 0b111 & ~0b100 gives 0b011. The eraser is
    // still built but is no drop target in the tutorial. The list type is spelled out because the
    // pointers differ in type and could not be deduced.
    if (tutorialBoard)
        for (GridController* grid : std::initializer_list<GridController*>{&battleGrid, &backpackGrid, &eraser})
            grid->moveableLayer &= ~Bit(ERASER_LAYER);

    auto& roster = managers.AddComponent<BackpackManager>();
    roster.heroDatabaseSO = &content.heroDatabase();
    // The tutorial board starts without a summoned hero; it also gets no summon button from
    // BuildBattleBoard.
    roster.summonHeroOnStart = !tutorialBoard;
    roster.gameplayGrid = &battleGrid;
    roster.backpackGrid = &backpackGrid;
    roster.eraserGrid = &eraser;
    roster.heroHolder = &heroes;
    // The roster and the pool line below must name the same recipe object, because the pool is
    // looked up by the recipe's address.
    roster.eraseFX = &EraseFXRecipe();
    pools.poolRecipes.push_back(&EraseFXRecipe());
    return roster;
}

// The full-screen surface that hands touches on the board to the input manager and starts a
// level that waits for a tap; first in the hud, so every button drawn over it takes its touches
// first.
void BuildTouchSurface(Transform& hud, bool heroBoard, bool autoStart) {
    RectTransform& surface = StretchedRect("TouchSurface", &hud);
    // An image with zero alpha: nothing is seen, yet there is a graphic for touches to land on.
    surface.gameObject().AddComponent<engine::Image>().SetColor(glm::vec4(0.0f));
    // Without a hero board there is nothing to drag, but the starter below is still needed to
    // begin the level.
    if (heroBoard) surface.gameObject().AddComponent<TouchSurface>();
    surface.gameObject().AddComponent<GameStarter>().autoStart = autoStart;
}

void BuildSummonButton(Transform& safeArea) {
    // As with the start button, the component sits on the holder and the tappable button is a
    // child of it.
    RectTransform& holder = UiRect("SummonHeroButton", &safeArea, {0.0f, 0.0f}, {40.0f, 230.0f}, {330.0f, 130.0f});
    RectTransform& buttonRect = StretchedRect("SummonButton", &holder);
    // The summon button tints everything under it (white when affordable, grey when not): its
    // blue comes from its picture.
    Picture(buttonRect, BLUE_BUTTON_SPRITE, WHITE, true);
    buttonRect.gameObject().AddComponent<engine::Button>();
    buttonRect.gameObject().AddComponent<ButtonInteraction>();
    Label(UiRect("Label", &buttonRect, {0.5f, 1.0f}, {0.0f, -10.0f}, {330.0f, 60.0f}), 40,
          engine::TextAnchor::MiddleCenter)
        .SetText("Summon");
    // Left without text here; the SummonHeroButton receives the pointer and fills in the price.
    engine::Text& cost = Label(UiRect("Cost", &buttonRect, {0.5f, 0.0f}, {0.0f, 10.0f}, {330.0f, 56.0f}), 40,
                               engine::TextAnchor::MiddleCenter);
    holder.gameObject().AddComponent<SummonHeroButton>().costText = &cost;
}

void BuildSpecialAttackBar(Transform& safeArea) {
    // At 150 per button and 20 between them, five buttons take 5 x 150 + 4 x 20 = 830 and fit in
    // the width of 900; six would need 1000.
    RectTransform& bar = UiRect("HeroSpecialAttackLister", &safeArea, {0.5f, 0.0f}, {0.0f, 40.0f}, {900.0f, 160.0f});
    bar.gameObject().AddComponent<engine::CanvasGroup>();
    auto& layout = bar.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    layout.SetSpacing(20.0f);
    layout.SetChildAlignment(engine::TextAnchor::MiddleCenter);
    auto& lister = bar.gameObject().AddComponent<HeroSpecialAttackLister>();
    // The bar is its own holder, so the buttons become its children and the layout group on it
    // spaces them.
    lister.specialAttackHolder = &bar;
    lister.specialAttackButtonTemplate = &SpecialButtonTemplate();
}

// The damage panel: its button under the settings button, the wave's top heroes below it, see-through
// and above the battle grid so it hides neither the heroes nor the touches meant for them.
void BuildDamageStatsPanel(Transform& safeArea) {
    // The number of rows sets both the panel's height, 70 + 4 x 50 = 270, and the number of labels
    // made below, so the two cannot drift apart.
    constexpr int ROWS = 4;
    constexpr float ROW_HEIGHT = 50.0f;
    engine::Button& toggle = ui::MakeButton(safeArea, "DamageStatsButton", "Stats", {1.0f, 1.0f}, {150.0f, 90.0f},
                                            ui::palette::PANEL_LIGHT, {-90.0f, -470.0f});
    RectTransform& panel = UiRect("DamageStatsPanel", &safeArea, {1.0f, 1.0f}, {-20.0f, -530.0f},
                                  {460.0f, 70.0f + ROWS * ROW_HEIGHT});
    Picture(panel, "", PANEL);
    ui::MakeLabel(panel, "Title", "Damage this wave", 32, {0.5f, 1.0f}, {430.0f, 56.0f}, {0.0f, -36.0f},
                  engine::TextAnchor::MiddleCenter, ui::palette::ACCENT, true);
    // The component sits on the button and not on the panel, so it stays active when the panel is
    // switched off and can switch it on again.
    auto& stats = toggle.gameObject().AddComponent<DamageStatsPanel>();
    stats.toggleButton = &toggle;
    stats.panel = &panel;
    // Rows are placed downwards from -90 in steps of 50, so the fourth is at -240, still inside
    // the panel's 270. Their order in the list is their order on screen.
    for (int i = 0; i < ROWS; ++i)
        stats.rows.emplace_back(&ui::MakeLabel(panel, "Row" + std::to_string(i), "", 34, {0.5f, 1.0f},
                                               {420.0f, ROW_HEIGHT}, {0.0f, -90.0f - ROW_HEIGHT * static_cast<float>(i)},
                                               engine::TextAnchor::MiddleLeft));
}

void BuildFeedback(Transform& hud, const ContentDatabase& content, PoolingManager& pools) {
    // The flash is made first, so the damage numbers and merge labels are drawn over it.
    RectTransform& flash = StretchedRect("DamageScreenEffect", &hud);
    Picture(flash, "", content.battle().castle.damageFlashColor);
    flash.gameObject().AddComponent<DamageScreenEffect>();
    // The damage numbers' pool lives in a full-screen rectangle: they place themselves by viewport.
    RectTransform& numbers = StretchedRect("DamageNumbers", &hud);
    // A parented recipe names the transform its copies live under, unlike the plain poolRecipes
    // used for effects in the world.
    pools.parentedRecipes.push_back({&content.damageTextRecipe(), &numbers});
    // The merge labels too.
    RectTransform& labels = StretchedRect("MergeLabels", &hud);
    pools.parentedRecipes.push_back({&MergeTextRecipe(), &labels});
}

// The popup canvas: the battle's popups, and the toast in front of them.
void BuildPopups(engine::Scene& scene, const ContentDatabase& content) {
    // A canvas of its own, separate from the hud, so that one sorting order lifts all popups at
    // once.
    GameObject& root = engine::CreateUiObject(scene, "Popups");
    root.AddComponent<engine::Canvas>().SetSortingOrder(POPUP_CANVAS_ORDER);
    BuildBattlePopups(root.transform(), content);
    ui::MakeSettingsPopup(root.transform());
    // Created after all the popups, which places it in front of them on the shared canvas.
    RectTransform& toast =
        UiRect("ToastMessagePopup", &root.transform(), {0.5f, 0.7f}, glm::vec2(0.0f), {860.0f, 140.0f});
    toast.gameObject().AddComponent<engine::CanvasGroup>();
    toast.gameObject().AddComponent<CanvasVisibilityController>().startHidden = true;
    // A message never takes the touches meant for the board or the buttons under it.
    Picture(StretchedRect("Panel", &toast), "", {0.0f, 0.0f, 0.0f, 0.7f});
    engine::Text& message = Label(StretchedRect("Message", &toast), 50, engine::TextAnchor::MiddleCenter);
    toast.gameObject().AddComponent<ToastMessagePopup>().messageLabel = &message;
}

}  // namespace

BattleBoard BuildBattleBoard(engine::Scene& scene, const ContentDatabase& content, const BattleOptions& options) {
    // Only the presence of the marker counts here; its contents are not read. It tells a battle
    // being resumed from one that begins anew.
    ResumeDataManager::Data marker;
    const bool hasMarker = ResumeDataManager::TryGetResumeData(marker);
    // Must come before the player-level step below: that step may create a new marker, and
    // clearing afterwards would delete it again.
    if (options.freshStart && !hasMarker) ResumeDataManager::ClearResumeData();
    // Done before anything is built, because the builders below refer to sprites and hero icons by
    // name.
    RegisterContentSprites();
    RegisterHeroIcons(content);

    const std::vector<LevelInfo>& levels = content.levels();
    // Stays null when there are no levels. Every later use has to allow for that, as the spawner
    // and the scenery variant below do.
    const LevelInfo* level = nullptr;
    int chosen = options.levelIndex;
    // The emptiness test also protects the clamp: with no levels its upper bound would be -1,
    // below the lower bound, which std::clamp does not permit.
    if (options.playerLevel && !levels.empty()) {
        // The player's current level, as the level button would start it.
        LevelStatusManager::Data status;
        // The result is ignored on purpose: if nothing can be loaded, status keeps its defaults
        // and the battle starts at its default level.
        SaveUtility::TryLoadFromDisk(LevelStatusManager::SAVE_NAME, status);
        // A counter that has run past the last level stays on it: with 10 levels, a saved 12
        // becomes index 9.
        chosen = std::clamp(status.currentLevel, 0, static_cast<int>(levels.size()) - 1);
        // An existing marker is left alone, so that a battle being resumed keeps its data.
        if (!hasMarker) ResumeDataManager::CreateResumeData(levels[static_cast<size_t>(chosen)].sceneBuildIndex);
    }
    if (levels.empty()) {
        engine::Log::Error("BattleBoard | The content has no levels; the battle has no waves");
    } else {
        const int last = static_cast<int>(levels.size()) - 1;
        // After the player-level step this changes nothing; it matters for an index given in the
        // options. With 5 levels, index 7 becomes 4, and the log says level 8 is missing and level
        // 5 is played.
        const int index = std::clamp(chosen, 0, last);
        if (index != chosen)
            engine::Log::Error("BattleBoard | No level " + std::to_string(chosen + 1) +
                               "; playing level " + std::to_string(index + 1));
        level = &levels[static_cast<size_t>(index)];
    }
    const BattleSettings& battle = content.battle();

    // Both the option and some heroes are needed. Later steps test this flag and not the option,
    // so without heroes no hero interface is built either.
    const bool heroBoard = options.heroBoard && !content.heroes().empty();
    if (options.heroBoard && !heroBoard) engine::Log::Error("BattleBoard | The content has no heroes; the hero board is left out");
    // A copy, so moving the camera for the hero board leaves the shared content untouched. Only
    // BuildCamera reads it; the other builders use the original settings.
    BattleSettings view = battle;
    if (heroBoard) {
        // Pulled back so the backpack and the eraser below the castle are in sight.
        view.camera.position = BOARD_CAMERA_POSITION;
        view.camera.lookAt = BOARD_CAMERA_LOOK_AT;
    }
    BuildCamera(scene, view);
    BuildAmbiance(scene, battle.ambiance);
    BuildManagers(scene, content, level ? level->spawner : nullptr);
    // Created before the hero board and the hud, because both add their own recipes to it.
    auto& pools = scene.CreateObject("PoolingManager").AddComponent<PoolingManager>();
    pools.poolRecipes.push_back(&content.deathFXRecipe());
    pools.poolRecipes.push_back(&HitFXRecipe());

    // The same map feeds the drawn road, the scenery and the enemies' path points, which keeps the
    // enemies on the visible road.
    const MapSettings& map = content.LevelMap(level);
    BuildBoard(scene, battle, map, level ? level->environmentVariant : 0);
    BuildMapScenery(scene, map);
    BuildPath(scene, map.path);
    BuildCastle(scene, battle);
    // Null without a hero board. The start button receives this pointer, so the roster has to be
    // built before the hud.
    BackpackManager* roster = heroBoard ? &BuildHeroBoard(scene, content, pools, options.tutorialBoard) : nullptr;

    GameObject& hud = engine::CreateUiObject(scene, "Hud");
    hud.AddComponent<engine::Canvas>();
    BuildTouchSurface(hud.transform(), heroBoard, battle.autoStart);
    // Captions pinned to the board (the eraser's, a boss's name): over the board, under the buttons.
    StretchedRect("WorldLabels", &hud.transform()).gameObject().AddComponent<WorldLabelLayer>();
    // Buttons and counters go under this rectangle, which can shrink around a notch, while the
    // touch surface, the world labels and the damage flash stay on the full screen.
    RectTransform& safeArea = StretchedRect("SafeArea", &hud.transform());
    safeArea.gameObject().AddComponent<NotchSafeArea>();
    BuildCurrencies(safeArea, content);
    BuildHearts(safeArea, battle.castle);
    BuildWaveLabel(safeArea);
    StartWaveButton& start = BuildStartButton(safeArea, roster);
    BuildSpeedButton(safeArea);
    ui::MakeSettingsOpener(safeArea, {1.0f, 1.0f}, {-90.0f, -330.0f});
    if (heroBoard) {
        // The tutorial board leaves out only the summon button; the special attacks and the damage
        // panel are still built.
        if (!options.tutorialBoard) BuildSummonButton(safeArea);
        BuildSpecialAttackBar(safeArea);
        BuildDamageStatsPanel(safeArea);
    }
    // Follows the safe area, so the flash and the numbers are drawn over the buttons.
    BuildFeedback(hud.transform(), content, pools);
    BuildPopups(scene, content);

    // Gives the caller access to objects the scene owns, so nothing here may be used after the
    // scene is gone. roster is null when no hero board was built.
    BattleBoard built;
    built.startWaveButton = &start;
    built.roster = roster;
    built.safeArea = &safeArea;
    built.pools = &pools;
    return built;
}

}  // namespace game
