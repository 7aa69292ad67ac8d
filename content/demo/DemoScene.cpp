// The demo scene: models on a board, a popup, a toast and the loading screen.
#include "content/demo/DemoScene.h"

#include "content/kit/GameSounds.h"
#include "content/kit/InterfaceKit.h"
#include "content/kit/SceneKit.h"
#include "engine/Time.h"
#include "engine/render/Mesh.h"
#include "engine/ui/UiInputDispatcher.h"
#include "foundation/EventSystemDeduplicator.h"
#include "foundation/SceneLoader.h"
#include "interface/BasePopup.h"
#include "interface/GlobalAudioManager.h"
#include "interface/PopupManager.h"
#include "interface/ToastMessagePopup.h"

namespace game {

namespace {

// Builds a small showcase scene: a chequered board with models, a canvas with three buttons, a
// popup, a toast and a loading screen. A director component ties them together: it spins the hero
// model and holds the actions that show the popup, show the toast and reload the scene. The
// buttons call these actions, and in scripted mode a timed routine calls the same ones. The popup
// is reached through its shared instance, so the director keeps no reference to it. The director's
// fields have to be filled in before it starts, since the choice of mode is made there.
class DemoPopup : public BasePopup<DemoPopup> {};

// Runs the scripted tour, or wires the buttons for a player.
class DemoDirector : public engine::Behaviour {
public:
    // The index that Reload passes to the scene loader; it must be this scene's own, or the reload
    // leads somewhere else.
    int ownBuildIndex = 0;
    // Looked at once, in OnStart, so a later change has no effect.
    bool scripted = false;
    engine::Ref<engine::Transform> spinner;

    void OnStart() override {
        if (scripted) StartRoutine(Tour());
    }
    void OnUpdate() override {
        // Scaling by the frame time keeps the speed the same at any frame rate: a frame of 0.05 s
        // turns the model by 2, and twenty of them by 40.
        if (engine::Transform* s = spinner.Get()) s->Rotate(glm::vec3(0, 1, 0), 40.0f * engine::Time::deltaTime());
    }
    void ShowPopup() {
        // Does nothing when no popup is registered, so a button press is harmless in a scene
        // without one.
        if (DemoPopup* p = DemoPopup::Instance()) p->Show();
    }
    void ShowToast() { ToastMessagePopup::ShowMessageIfPresent("Wave 3 cleared! +100 gold", 2.0f); }
    void Reload() { SceneLoader::LoadScene(ownBuildIndex, false); }

private:
    // The waits add up: the popup opens at 0.3 s, the toast shows at 1.5 s, the popup closes at
    // 3.5 s and the reload starts at 4.5 s. Changing one wait moves every later step.
    engine::Routine Tour() {
        co_await engine::WaitRealSeconds(0.3f);
        ShowPopup();
        co_await engine::WaitRealSeconds(1.2f);
        ShowToast();
        co_await engine::WaitRealSeconds(2.0f);
        // Looks the popup up again instead of keeping a pointer across the waits, during which it
        // could have gone.
        if (DemoPopup* p = DemoPopup::Instance()) p->Hide();
        co_await engine::WaitRealSeconds(1.0f);
        Reload();
    }
};

// Stacks its parts upwards from y = 0, with centres at 1.0, 2.3 and 2.9, so the model's origin is
// the tower's foot and it can be placed at ground height.
std::shared_ptr<engine::Mesh> TowerMesh() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->AddPart(engine::PrimitiveShape::Cylinder, glm::vec3(0, 1.0f, 0),
                  glm::vec3(1.2f, 2.0f, 1.2f), glm::vec4(0.80f, 0.78f, 0.72f, 1));
    mesh->AddPart(engine::PrimitiveShape::Cylinder, glm::vec3(0, 2.3f, 0),
                  glm::vec3(1.5f, 0.5f, 1.5f), glm::vec4(0.62f, 0.60f, 0.56f, 1));
    mesh->AddPart(engine::PrimitiveShape::Sphere, glm::vec3(0, 2.9f, 0),
                  glm::vec3(0.9f), glm::vec4(0.35f, 0.55f, 0.95f, 1));
    return mesh;
}

std::shared_ptr<engine::Mesh> HeroMesh() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->AddPart(engine::PrimitiveShape::Capsule, glm::vec3(0, 0.8f, 0),
                  glm::vec3(0.8f, 0.8f, 0.8f), glm::vec4(0.90f, 0.40f, 0.25f, 1));
    mesh->AddPart(engine::PrimitiveShape::Sphere, glm::vec3(0, 1.75f, 0),
                  glm::vec3(0.6f), glm::vec4(0.98f, 0.85f, 0.70f, 1));
    // The body and head are round and centred on the vertical axis, so they look the same from
    // every side. This off-centre box is what makes the spin visible.
    mesh->AddPart(engine::PrimitiveShape::Box, glm::vec3(0.55f, 1.0f, 0.2f),
                  glm::vec3(0.15f, 0.9f, 0.15f), glm::vec4(0.45f, 0.30f, 0.20f, 1));
    return mesh;
}

}  // namespace

// Creates the director before the buttons, whose handlers refer to it, and after the hero model
// that it spins.
void BuildDemoScene(engine::Scene& scene, int ownBuildIndex, bool scripted) {
    world::MakeCamera(scene, glm::vec3(0, 15, -15), glm::vec3(0, 0.5f, 0.5f), 40);
    world::MakeAmbiance(scene, glm::vec4(0.55f, 0.75f, 0.95f, 1), glm::vec4(0.85f, 0.90f, 0.95f, 1),
                        glm::vec4(0.45f, 0.62f, 0.35f, 1), glm::vec4(0.80f, 0.88f, 0.95f, 1));

    // The board: a chequered 5×3 grid of cells and a few models standing on it.
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 3; ++r) {
            // Neighbouring cells differ by one in c + r, so light and dark alternate: cell (0, 0)
            // is light, while (1, 0) and (0, 1) are dark.
            const bool light = (c + r) % 2 == 0;
            // Centres are 2 apart, with x from -4 to 4 and z from 2 down to -2. Cells 1.96 wide
            // leave a gap of 0.04 between them. A thickness of 0.2 centred at y = -0.1 puts their
            // tops at y = 0, where the models stand.
            world::MakeShape("Cell", engine::PrimitiveShape::Box,
                             light ? glm::vec4(0.58f, 0.74f, 0.44f, 1) : glm::vec4(0.50f, 0.66f, 0.38f, 1),
                             glm::vec3(-4.0f + 2.0f * c, -0.1f, 2.0f - 2.0f * r), glm::vec3(1.96f, 0.2f, 1.96f));
        }
    // The mesh parts carry their own colours, so the model's colour is plain white. At z = 4 the
    // tower stands behind the last row, whose centres lie at z = 2.
    world::MakeModel("Tower", TowerMesh(), glm::vec4(1), glm::vec3(-4, 0, 4));
    auto& hero = world::MakeModel("Hero", HeroMesh(), glm::vec4(1), glm::vec3(0, 0, 0));
    world::MakeShape("Slime", engine::PrimitiveShape::Sphere, glm::vec4(0.45f, 0.85f, 0.40f, 1),
                     glm::vec3(3, 0.6f, -1), glm::vec3(1.2f, 1.0f, 1.2f));
    world::MakeShape("Crate", engine::PrimitiveShape::Box, glm::vec4(0.80f, 0.55f, 0.30f, 1), glm::vec3(2, 0.5f, 2),
                     glm::vec3(1.0f));

    auto& systems = scene.CreateObject("Systems");
    systems.AddComponent<engine::UiInputDispatcher>();
    systems.AddComponent<EventSystemDeduplicator>();
    systems.AddComponent<PopupManager>();
    auto& audio = systems.AddComponent<GlobalAudioManager>();
    audio.clipConfigs = GameClipConfigs();

    engine::GameObject& canvas = ui::MakeCanvas(scene, "Canvas");
    ui::MakeLabel(canvas.transform(), "Title", "Gridkeep", 110, glm::vec2(0.5f, 1.0f), glm::vec2(900, 160),
                  glm::vec2(0, -140), engine::TextAnchor::MiddleCenter, ui::palette::ACCENT, true);
    ui::MakeLabel(canvas.transform(), "Subtitle", "the interface shell", 48, glm::vec2(0.5f, 1.0f),
                  glm::vec2(900, 80), glm::vec2(0, -240));

    // Shares the object with the managers, so the canvas can be rearranged without touching the
    // director.
    auto& director = systems.AddComponent<DemoDirector>();
    director.ownBuildIndex = ownBuildIndex;
    director.scripted = scripted;
    director.spinner = &hero.transform();

    engine::Button& popupButton = ui::MakeButton(canvas.transform(), "PopupButton", "Popup", glm::vec2(0.2f, 0.0f),
                                                 glm::vec2(280, 120), ui::palette::CONFIRM, glm::vec2(0, 160));
    // `director` is itself a reference, so the handler refers to the component on the systems
    // object and not to a local. It stays usable after this function returns, for as long as the
    // component lives.
    popupButton.onClick.Subscribe([&director] { director.ShowPopup(); }, &director);
    engine::Button& toastButton = ui::MakeButton(canvas.transform(), "ToastButton", "Toast", glm::vec2(0.5f, 0.0f),
                                                 glm::vec2(280, 120), ui::palette::ACCENT, glm::vec2(0, 160));
    toastButton.onClick.Subscribe([&director] { director.ShowToast(); }, &director);
    engine::Button& loadButton = ui::MakeButton(canvas.transform(), "LoadButton", "Reload", glm::vec2(0.8f, 0.0f),
                                                glm::vec2(280, 120), ui::palette::CANCEL, glm::vec2(0, 160));
    loadButton.onClick.Subscribe([&director] { director.Reload(); }, &director);

    // The popup: a message and a close button.
    ui::PopupFrame frame = ui::MakePopupFrame(canvas.transform(), "DemoPopup", "Level complete!", glm::vec2(860, 700));
    // Parented to the popup's panel and not to the canvas, so the text belongs to the popup and is
    // placed relative to the panel.
    ui::MakeLabel(*frame.panel, "Message", "You defended the castle.\n+420 gold  +5 gems", 52, glm::vec2(0.5f, 0.55f),
                  glm::vec2(760, 260));
    engine::Button& close = ui::MakeButton(*frame.panel, "Close", "Continue", glm::vec2(0.5f, 0.0f),
                                           glm::vec2(420, 130), ui::palette::CONFIRM, glm::vec2(0, 130));
    ui::AddPopupHider(close);
    // Without this component DemoPopup::Instance() has nothing to find in this scene, and the
    // director's popup calls would do nothing.
    frame.object->AddComponent<DemoPopup>();

    ui::MakeToast(canvas.transform());

    // The scene loader with its loading screen survives loads: a reload finds it and is dropped.
    engine::GameObject& loaderCanvas = ui::MakeCanvas(scene, "LoaderCanvas", 100);
    // Filled in by MakeLoadingScreen through a reference, so that call must come before the loader
    // is given the pointer.
    engine::Image* fill = nullptr;
    ui::MakeLoadingScreen(loaderCanvas.transform(), fill);
    // The loader sits on a canvas of its own, so what outlives a load is only the loading screen
    // and not the title and buttons of this scene.
    auto& loader = loaderCanvas.AddComponent<SceneLoader>();
    loader.progressFill = fill;
}

}  // namespace game
