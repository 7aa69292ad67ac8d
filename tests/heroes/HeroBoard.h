// A battle board for the hero tests: battle grid, backpack and eraser under one 2-unit layout,
// heroes of any footprint, a perspective camera looking down on the board, and the interface a
// finger meets first (a full-screen touch surface, one button, the popups).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "battle/DamageStatistics.h"
#include "battle/EnemyPathManager.h"
#include "battle/SpawnerSO.h"
#include "battle/TimerManager.h"
#include "battle/WaveManager.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Screen.h"
#include "engine/SphereCollider.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/backend/headless/Harness.h"
#include "engine/backend/headless/TouchScript.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInputDispatcher.h"
#include "foundation/PoolingManager.h"
#include "heroes/BackpackManager.h"
#include "heroes/DragManager.h"
#include "heroes/DraggableObject.h"
#include "heroes/EraserGridCell.h"
#include "heroes/EraserGridController.h"
#include "heroes/GameplayHeroInfoPopup.h"
#include "heroes/GridCell.h"
#include "heroes/GridCellLock.h"
#include "heroes/GridCellUnlockPopup.h"
#include "heroes/GridController.h"
#include "heroes/GridLayout.h"
#include "heroes/HeroAttackController.h"
#include "heroes/HeroBullet.h"
#include "heroes/HeroMergeController.h"
#include "heroes/HeroStatSO.h"
#include "heroes/InputManager.h"
#include "heroes/TouchSurface.h"
#include "interface/CameraManager.h"
#include "interface/PopupManager.h"
#include "interface/ToastMessagePopup.h"
#include "progression/HeroCardSO.h"
#include "progression/HeroDatabaseSO.h"
#include "progression/ResourceController.h"
#include "progression/ResourceManager.h"
#include "tests/common/ScopedDataDirectory.h"
#include "tests/interface/PopupTestSupport.h"

namespace heroes_test {

// Heroes sit on "Ignore Raycast", so the ray that carries a dragged hero over the board passes
// through it; locks have a layer of their own.
constexpr int HERO_LAYER = 2;
// The layer numbers become named layers in HeroBoard::SetUp, and the grids, locks and drag mask
// use the same constants, so changing a number here moves all of them together.
constexpr int BATTLE_LAYER = 8;
constexpr int BACKPACK_LAYER = 9;
constexpr int ERASER_LAYER = 10;
constexpr int LOCK_LAYER = 11;
// Turns a layer index into a mask with one bit set, for example Bit(8) = 256. The index must stay
// within 0..31, because shifting a 32-bit value further is undefined.
constexpr uint32_t Bit(int layer) { return 1u << layer; }
// 256 + 512 + 1024 = 1792. Heroes and locks are left out, so neither counts as a surface to drop
// on.
constexpr uint32_t DROP_LAYERS = Bit(BATTLE_LAYER) | Bit(BACKPACK_LAYER) | Bit(ERASER_LAYER);

// The three origins lie 10 units apart. At 2 units a cell, the default 4x3 battle grid spans 8 by
// 6 units and the 3x2 backpack 6 by 4, so the grids do not overlap. A test that enlarges a grid
// has to keep that gap in mind.
inline glm::vec3 BattleOrigin() { return {0, 0, 0}; }
inline glm::vec3 BackpackOrigin() { return {0, 0, -10}; }
inline glm::vec3 EraserOrigin() { return {10, 0, -10}; }

// A cell: a flat box collider with its top at the cell's height, a mesh, and a hidden flat lock.
inline engine::GameObject& BuildCell(engine::Transform* parent, bool eraser) {
    engine::GameObject& cell = engine::CreateGameObject(eraser ? "EraserCell" : "Cell", parent);
    const float side = eraser ? 4.0f : 2.0f;  // the eraser's drop area is larger than a cell
    // The box is 0.2 high and centred at -0.1, so it spans -0.2 to 0 in the cell's own space.
    cell.AddComponent<engine::BoxCollider>(glm::vec3(side, 0.2f, side), glm::vec3(0, -0.1f, 0));
    cell.AddComponent<engine::MeshFilter>(engine::Mesh::Primitive(engine::PrimitiveShape::Box));
    cell.AddComponent<engine::MeshRenderer>();
    // Both kinds are handled through the base reference, so the lock wiring below is shared. The
    // casts to EraserGridCell are valid because the same flag chose the component type.
    game::GridCell& gridCell = eraser ? cell.AddComponent<game::EraserGridCell>() : cell.AddComponent<game::GridCell>();
    if (eraser)
        static_cast<game::EraserGridCell&>(gridCell).hoverGlow =
            &engine::CreateGameObject("HoverGlow", &cell.transform()).AddComponent<engine::SpriteRenderer>();
    if (eraser) static_cast<game::EraserGridCell&>(gridCell).hoverGlow->color = glm::vec4(0.0f);
    // The lock is a child object with its own layer and collider, so a ray can tell it from the
    // cell underneath. Its box is 1.6 wide in a 2-unit cell, which leaves 0.2 free on each side,
    // and it spans 0 to 0.1 above the cell's top.
    engine::GameObject& lock = engine::CreateGameObject("Lock", &cell.transform());
    lock.SetLayer(LOCK_LAYER);
    lock.AddComponent<engine::BoxCollider>(glm::vec3(1.6f, 0.1f, 1.6f), glm::vec3(0, 0.05f, 0));
    gridCell.lockIcon = &lock.AddComponent<game::GridCellLock>();
    // The lock is switched off after its components are added and lockIcon is set, so the cell
    // already holds a valid pointer to a lock that is merely inactive.
    lock.SetActive(false);
    return cell;
}

// A hero of footprint `size`: a box collider over its cells on the root, a body and an indicator.
inline engine::GameObject& BuildHero(engine::Transform* parent, glm::ivec2 size) {
    engine::GameObject& hero = engine::CreateGameObject("Hero", parent);
    hero.SetLayer(HERO_LAYER);
    // A cell is 2 units wide and 0.4 is taken off the total: a 1x1 hero gets 1.6 by 1.6, a 2x1
    // hero 3.6 by 1.6. The 0.2 margin on each side keeps the colliders of neighbouring heroes from
    // touching.
    hero.AddComponent<engine::BoxCollider>(glm::vec3(2.0f * size.x - 0.4f, 2.0f, 2.0f * size.y - 0.4f));
    engine::GameObject& body = engine::CreateGameObject("Mesh", &hero.transform());
    engine::GameObject& indicator = engine::CreateGameObject("Indicator", &hero.transform());
    indicator.transform().SetLocalPosition({0, game::DraggableObject::INDICATOR_HEIGHT, 0});
    engine::CreateGameObject("Ghost", &indicator.transform()).AddComponent<engine::SpriteRenderer>().color = glm::vec4(0.0f);
    // The draggable has to know its footprint and its two child transforms before it is used.
    // Placement code elsewhere in the fixture assumes that gridSize matches the number of cells it
    // passes.
    auto& draggable = hero.AddComponent<game::DraggableObject>();
    draggable.gridSize = size;
    draggable.mesh = &body.transform();
    draggable.gridIndicator = &indicator.transform();
    hero.AddComponent<game::HeroMergeController>();
    return hero;
}

// The shape of one grid, as columns by rows, with its locked cells. A test edits these values
// before Build, since AddGrid copies them into the controller once.
struct GridSetup {
    glm::ivec2 size{4, 3};
    std::vector<game::GridController::LockedCellInfo> locks;
};

// The fixture that owns the scene. Tests first adjust the plain settings (battleSetup,
// backpackSetup, startingGems), then call Build, which fills the raw pointers below. Calling Build
// again makes a new scene and overwrites those pointers, so references taken from the earlier
// scene must not be kept.
class HeroBoard : public ::testing::Test {
public:
    // Goes through the world position: the grid computes where the cell at column and row stands
    // and then looks up the cell there.
    static game::GridCell* Cell(const game::GridController& grid, int column, int row) {
        return grid.GetGridCell(grid.CellPosition(column, row));
    }

protected:
    static constexpr double FRAME = 1.0 / 60.0;

    void SetUp() override {
        // The screen size feeds the projection behind ScreenOf. Tests that place interface
        // elements by viewport position also count on 1080 by 1920.
        engine::Screen::SetSize(1080, 1920);
        engine::LayerMask::SetLayerName(BATTLE_LAYER, "BattleGrid");
        engine::LayerMask::SetLayerName(BACKPACK_LAYER, "Backpack");
        engine::LayerMask::SetLayerName(ERASER_LAYER, "Eraser");
        engine::LayerMask::SetLayerName(LOCK_LAYER, "Lock");
        // AddGrid copies this list into the grids, so it has to be filled before Build runs.
        materials = {std::make_shared<engine::Material>("Unlit", "Light"), std::make_shared<engine::Material>("Unlit", "Dark")};
    }

    // Builds the board; `extra` adds to the scene before creation hooks run.
    void Build(const std::function<void(engine::Scene&)>& extra = {}) {
        // The whole scene is described inside this callback, so fields set on components here are
        // in place by the time their creation hooks run. The pointers are assigned on the way,
        // which lets later statements and `extra` use them.
        h.BuildScene([&](engine::Scene& s) {
            engine::GameObject& managers = s.CreateObject("Managers");
            timer = &managers.AddComponent<game::TimerManager>();
            input = &managers.AddComponent<game::InputManager>();
            drag = &managers.AddComponent<game::DragManager>();
            // Locks are included beside heroes, so a press can reach a locked cell's lock through
            // the same mask that picks up heroes.
            drag->draggableLayer = Bit(HERO_LAYER) | Bit(LOCK_LAYER);
            backpack = &managers.AddComponent<game::BackpackManager>();
            stats = &managers.AddComponent<game::DamageStatistics>();
            s.CreateObject("EventSystem").AddComponent<engine::UiInputDispatcher>();

            engine::GameObject& resources = s.CreateObject("Resources");
            resources.AddComponent<game::ResourceManager>();
            gems = &s.CreateObject("Gems", &resources.transform()).AddComponent<game::ResourceController>();
            gems->resourceType = game::ResourceType::Gem;
            // The count is taken from the fixture field here, so a test that wants another balance
            // must change startingGems before Build.
            gems->startingCount = startingGems;

            engine::GameObject& camObject = s.CreateObject("Main Camera");
            camObject.SetTag("MainCamera");
            // The camera stands 24 units above and 17 in front of the point it looks at, which
            // tilts it about 55 degrees downwards. Its x of 5 lies midway between the battle and
            // backpack origins at 0 and the eraser at 10.
            camObject.transform().SetPosition({5, 24, -22});
            camObject.transform().LookAt({5, 0, -5});
            camera = &camObject.AddComponent<engine::Camera>();
            s.CreateObject("CameraManager").AddComponent<game::CameraManager>().mainCam = camera;

            engine::GameObject& ground = s.CreateObject("Ground");
            // The ground box spans -0.6 to -0.4, below the cells, whose colliders reach down to
            // -0.2. It is given none of the drop layers, so it is no place to drop a hero.
            ground.transform().SetPosition({0, -0.5f, 0});
            ground.AddComponent<engine::BoxCollider>(glm::vec3(200, 0.2f, 200));

            engine::GameObject& board = s.CreateObject("Board");
            layout = &board.AddComponent<game::GridLayout>();
            // The grids are children of the object that carries the layout. The battle grid is the
            // one marked attackable; the backpack and the eraser keep the default.
            battle = &AddGrid<game::GridController>(board, "BattleGrid", BATTLE_LAYER, BattleOrigin(), battleSetup, cellTemplate);
            battle->attackableGrid = true;
            backpackGrid = &AddGrid<game::GridController>(board, "Backpack", BACKPACK_LAYER, BackpackOrigin(), backpackSetup, cellTemplate);
            eraser = &AddGrid<game::EraserGridController>(board, "Eraser", ERASER_LAYER, EraserOrigin(), GridSetup{{1, 1}, {}},
                                                           eraserTemplate);
            heroHolder = &s.CreateObject("Heroes").transform();

            BuildInterface(s);
            // Runs last, so the callback can rely on the pointers assigned above; BuildRoster
            // needs this to wire the backpack to its grids.
            if (extra) extra(s);
        });
        h.Step();  // first runs
    }

    void BuildInterface(engine::Scene& s) {
        engine::GameObject& hud = engine::CreateUiObject(s, "Hud");
        // With a constant pixel size, interface units match screen pixels, so the 200 by 200
        // button below covers the pixels from (0, 0) to (200, 200).
        hud.AddComponent<engine::Canvas>().SetScaleMode(engine::CanvasScaleMode::ConstantPixelSize);
        engine::GameObject& surface = engine::CreateUiObject("TouchSurface", &hud.transform());
        engine::GetRectTransform(surface)->Stretch();
        // The image is fully transparent, so the surface covers the screen without hiding what
        // lies behind it.
        surface.AddComponent<engine::Image>().SetColor(glm::vec4(0.0f));
        surface.AddComponent<game::TouchSurface>();
        // A button at the bottom-left corner, where the board is not.
        engine::GameObject& buttonObject = engine::CreateUiObject("Button", &hud.transform());
        engine::RectTransform& rect = *engine::GetRectTransform(buttonObject);
        // Anchors, pivot and position are all zero, which pins the button's own corner to the
        // corner of the canvas; a different pivot would shift part of it off the screen.
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition({0, 0});
        rect.SetSizeDelta({200, 200});
        buttonObject.AddComponent<engine::Image>();
        button = &buttonObject.AddComponent<engine::Button>();

        engine::Transform& popups = gk::test::MakePopupParent(s);
        popups.gameObject().AddComponent<game::PopupManager>();
        infoPopup = &gk::test::MakePopup<game::GameplayHeroInfoPopup>(popups, "HeroInfo");
        toast = &gk::test::MakePopup<game::ToastMessagePopup>(popups, "Toast", [](game::ToastMessagePopup& t) {
            t.messageLabel = &engine::CreateUiObject("Message", &t.transform()).AddComponent<engine::Text>();
        });
        // The callback wires the popup's references while the popup is being made. The gem button
        // gets a group object of its own, while the other elements sit directly on the panel.
        unlockPopup = &gk::test::MakePopup<game::GridCellUnlockPopup>(popups, "Unlock", [&](game::GridCellUnlockPopup& p) {
            engine::Transform& panel = p.transform();
            engine::GameObject& payGroup = engine::CreateUiObject("PayGroup", &panel);
            p.gemButton = &engine::CreateUiObject("GemButton", &payGroup.transform()).AddComponent<engine::Button>();
            p.adButton = &engine::CreateUiObject("AdButton", &panel).AddComponent<engine::Button>();
            p.costText = &engine::CreateUiObject("Cost", &panel).AddComponent<engine::Text>();
            p.gemDisplayText = &engine::CreateUiObject("Balance", &panel).AddComponent<engine::Text>();
            p.costType = game::ResourceType::Gem;
            // The text is copied into a string, so the log entry stays valid after the view that
            // was passed in is gone.
            p.logGridUnlocked = [this](std::string_view how) { unlockLog.emplace_back(how); };
        });
    }

    // Creates one grid object and copies the setup into its controller. G picks the controller
    // type and the caller gets that type back. The grid keeps the address of the template, so pass
    // a fixture member and not a temporary.
    template <class G>
    G& AddGrid(engine::GameObject& board, const char* name, int layer, glm::vec3 origin, const GridSetup& setup,
               const engine::Template& templ) {
        engine::GameObject& o = engine::CreateGameObject(name, &board.transform());
        o.SetLayer(layer);
        o.transform().SetPosition(origin);
        G& grid = o.AddComponent<G>();
        grid.gridSize = setup.size;
        grid.lockedCellInfos = setup.locks;
        // Every grid built here gets the same drop mask, so a hero that starts on one grid can be
        // carried to another.
        grid.moveableLayer = DROP_LAYERS;
        grid.gridCellTemplate = &templ;
        grid.gridCellMaterials = materials;
        return grid;
    }

    // A new hero placed on `cells` of `grid`, given by (column, row) from the first cell on.
    game::DraggableObject& SpawnHero(game::GridController& grid, glm::ivec2 size, glm::ivec2 corner, int mergeLevel = 0) {
        // The 2-unit-high collider centred at y = 1 stands on the ground until PlaceObject takes
        // over. The merge level is written straight to the field, which raises no merge event.
        engine::GameObject& o = engine::Instantiate(HeroTemplate(size), {0, 1, 0}, glm::quat(1, 0, 0, 0), heroHolder);
        auto& hero = *o.GetComponent<game::DraggableObject>();
        hero.GetMergeController()->mergeLevel = mergeLevel;
        hero.PlaceObject(Footprint(grid, size, corner));
        return hero;
    }

    // The cells of a footprint in footprint order (column by column).
    static std::vector<game::GridCell*> Footprint(const game::GridController& grid, glm::ivec2 size, glm::ivec2 corner) {
        // A 2x2 footprint at (1, 0) gives (1,0), (1,1), (2,0), (2,1). Nothing here checks bounds,
        // so corner plus size has to fit the grid.
        std::vector<game::GridCell*> cells;
        for (int i = 0; i < size.x; ++i)
            for (int j = 0; j < size.y; ++j) cells.push_back(Cell(grid, corner.x + i, corner.y + j));
        return cells;
    }
    // Where the centre of a footprint at `corner` stands.
    static glm::vec3 FootprintCentre(const game::GridController& grid, glm::ivec2 size, glm::ivec2 corner) {
        // Cells are 2 units apart, so the centre lies size - 1 units from the first cell, towards
        // +x for columns and -z for rows. A 2x2 footprint is therefore shifted by (1, 0, -1), and
        // a 1x1 one not at all.
        return grid.CellPosition(corner.x, corner.y) + glm::vec3(size.x - 1, 0, -(size.y - 1));
    }

    const engine::Template& HeroTemplate(glm::ivec2 size) {
        // Templates are held by pointer so that the returned reference survives growth of the
        // vector. The size is captured by value, because the lambda runs after this call's
        // argument may be gone.
        heroTemplates.push_back(std::make_unique<engine::Template>(
            engine::Template{"Hero", [size](engine::Transform* parent) -> engine::GameObject& { return BuildHero(parent, size); }}));
        return *heroTemplates.back();
    }

    // Needs a built board, as the camera is null before Build. The depth of the projected point is
    // dropped.
    glm::vec2 ScreenOf(const glm::vec3& world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }
    // The screen point of a hero's body (a touch there picks it up).
    glm::vec2 ScreenOfHero(const game::DraggableObject& hero) const { return ScreenOf(hero.transform().position()); }

    // Press on `from`, move in `moves` frames to each of `path` in turn, hold, then release.
    void DragAlong(glm::vec2 from, const std::vector<glm::vec2>& path, int moves = 4, int holdFrames = 0, int finger = 0) {
        // With the defaults and one target this takes 1 press frame, 4 moves at 1/4, 2/4, 3/4 and
        // 4/4 of the way, and 1 release frame. The last move lands exactly on the target, and
        // without the cast to float the integer division would keep the finger still until then.
        fingers.Press(finger, from).Step();
        glm::vec2 at = from;
        for (glm::vec2 to : path) {
            for (int i = 1; i <= moves; ++i) fingers.Move(finger, at + (to - at) * (static_cast<float>(i) / moves)).Step();
            at = to;
        }
        fingers.Step(holdFrames).Release(finger, at).Step();
    }
    // Picks `hero` up and drops it with its footprint centred on `worldTarget` (ground height).
    void DragHeroTo(const game::DraggableObject& hero, const glm::vec3& worldTarget) {
        DragAlong(ScreenOfHero(hero), {ScreenOf(worldTarget)});
    }

    // Declared before the harness, so the directory exists when the harness is constructed and
    // outlasts it on destruction.
    gk::test::ScopedDataDirectory dir;
    engine::Harness h;
    // Built from a reference to the harness, so it must stay declared after it.
    engine::TouchScript fingers{h, FRAME};

    GridSetup battleSetup;
    GridSetup backpackSetup{{3, 2}, {}};
    int startingGems = 100;
    std::vector<std::shared_ptr<engine::Material>> materials;
    engine::Template cellTemplate{"Cell", [](engine::Transform* p) -> engine::GameObject& { return BuildCell(p, false); }};
    engine::Template eraserTemplate{"EraserCell", [](engine::Transform* p) -> engine::GameObject& { return BuildCell(p, true); }};
    std::vector<std::unique_ptr<engine::Template>> heroTemplates;
    std::vector<std::string> unlockLog;

    // Plain observers of objects in the scene: null until Build, replaced by the next Build, and
    // not to be deleted here.
    game::TimerManager* timer = nullptr;
    game::InputManager* input = nullptr;
    game::DragManager* drag = nullptr;
    game::BackpackManager* backpack = nullptr;
    game::DamageStatistics* stats = nullptr;
    game::ResourceController* gems = nullptr;
    engine::Camera* camera = nullptr;
    game::GridLayout* layout = nullptr;
    game::GridController* battle = nullptr;
    game::GridController* backpackGrid = nullptr;
    game::EraserGridController* eraser = nullptr;
    engine::Transform* heroHolder = nullptr;
    engine::Button* button = nullptr;
    game::GameplayHeroInfoPopup* infoPopup = nullptr;
    game::ToastMessagePopup* toast = nullptr;
    game::GridCellUnlockPopup* unlockPopup = nullptr;
};

// The board with a roster: hero types made by the test, the battle's hero database, three waves
// without enemies along a two-point path, and the scene's pools.
class RosterBoard : public HeroBoard {
protected:
    // Owns the parts of one hero type. They sit behind pointers because the vector of kinds may
    // move its elements, while the stat's address is stored in the database, in templates and in
    // the tests.
    struct HeroKind {
        std::unique_ptr<game::HeroCardSO> card;
        std::unique_ptr<game::HeroStatSO> stat;
        std::unique_ptr<engine::Template> body;
    };

    // A hero type of footprint `size`: a board hero (collider, body, indicator, merge controller)
    // that fights as the returned stat, with `decorate` adding to each copy. With `inDatabase` it
    // joins the battle's database in roster order.
    game::HeroStatSO& AddType(const std::string& name, glm::ivec2 size, bool inDatabase = true,
                              std::function<void(engine::GameObject&)> decorate = {}) {
        HeroKind& kind = kinds.emplace_back();
        kind.card = std::make_unique<game::HeroCardSO>();
        kind.card->heroName = name;
        kind.card->unlockState = true;
        kind.stat = std::make_unique<game::HeroStatSO>();
        game::HeroStatSO* stat = kind.stat.get();
        stat->name = name;
        stat->heroCardSO = kind.card.get();
        stat->heroGridSize = size;
        // The pool's name is derived from the type's name, for example "Archer bullets", so types
        // with different names get separate recipes while sharing one bullet template.
        stat->bulletRecipe = game::PoolRecipe{name + " bullets", 1, &bulletTemplate};
        // The lambda captures the stat pointer, the size and a copy of `decorate`, not the local
        // `kind`, whose reference could dangle after the next AddType.
        kind.body = std::make_unique<engine::Template>(engine::Template{
            name, [stat, size, decorate](engine::Transform* parent) -> engine::GameObject& {
                engine::GameObject& hero = BuildHero(parent, size);
                // The stat is assigned before `decorate` runs, so a decorator finds a hero that
                // already has its type.
                hero.AddComponent<game::HeroAttackController>().statSO = stat;
                if (decorate) decorate(hero);
                return hero;
            }});
        stat->heroTemplate = kind.body.get();
        if (inDatabase) database.heroList.push_back(stat);
        return *stat;
    }

    // Builds the board with the roster wired to its grids. `beforePools` adds the test's objects
    // created before the pools, `afterWaves` those created after the waves.
    void BuildRoster(const std::function<void(engine::Scene&)>& beforePools,
                     const std::function<void(engine::Scene&)>& afterWaves) {
        // This body runs as Build's `extra`, after the grids and the backpack manager exist. Types
        // should be in the database before this call, as the scene's creation hooks and first step
        // follow it.
        Build([&](engine::Scene& s) {
            backpack->heroDatabaseSO = &database;
            backpack->gameplayGrid = battle;
            backpack->backpackGrid = backpackGrid;
            backpack->eraserGrid = eraser;
            backpack->heroHolder = heroHolder;
            backpack->summonHeroOnStart = summonHeroOnStart;
            if (beforePools) beforePools(s);

            pools = &s.CreateObject("Pools").AddComponent<game::PoolingManager>();
            engine::GameObject& pathObject = s.CreateObject("Path");
            auto& path = pathObject.AddComponent<game::EnemyPathManager>();
            for (glm::vec3 p : {glm::vec3(-20, 0, 20), glm::vec3(20, 0, 20)}) {
                engine::GameObject& point = s.CreateObject("Point", &pathObject.transform());
                point.transform().SetPosition(p);
                path.pathPoints.emplace_back(&point.transform());
            }
            waves = &s.CreateObject("Waves").AddComponent<game::WaveManager>();
            waves->spawnerSO = &spawner;
            if (afterWaves) afterWaves(s);
        });
    }

    // A hero of `body`'s template standing on `grid` at `corner`, as if the player had put it there.
    game::DraggableObject& Place(const game::HeroStatSO& body, game::GridController& grid, glm::ivec2 corner) {
        // Unlike SpawnHero, this uses the body that AddType made for the stat. The footprint comes
        // from heroGridSize, which AddType set to the same size as the body.
        engine::GameObject& o = engine::Instantiate(*body.heroTemplate, {0, 1, 0}, glm::quat(1, 0, 0, 0), heroHolder);
        auto& hero = *o.GetComponent<game::DraggableObject>();
        hero.PlaceObject(Footprint(grid, body.heroGridSize, corner));
        return hero;
    }
    // Works for heroes made from an AddType body. Those from SpawnHero carry no attack controller,
    // so the pointer dereferenced here would be null.
    static game::HeroAttackController& Attack(const game::DraggableObject& hero) {
        return *hero.GetComponent<game::HeroAttackController>();
    }

    engine::Template bulletTemplate{"Bullet", [](engine::Transform* parent) -> engine::GameObject& {
                                        engine::GameObject& root = engine::CreateGameObject("Bullet", parent);
                                        root.AddComponent<engine::SphereCollider>(0.3f).SetIsTrigger(true);
                                        // The bullet has no separate body: its root serves as its
                                        // mesh, and its collider is a trigger.
                                        root.AddComponent<game::HeroBullet>().mesh = &root.transform();
                                        return root;
                                    }};
    std::vector<HeroKind> kinds;
    game::HeroDatabaseSO database;
    game::SpawnerSO spawner{"Level", std::vector<game::Wave>(3)};  // no enemies; each wave pays 100 gold
    // Copied to the backpack in BuildRoster, so a test that wants a starting offer sets it before
    // building.
    bool summonHeroOnStart = false;

    game::PoolingManager* pools = nullptr;
    game::WaveManager* waves = nullptr;
};

}  // namespace heroes_test
