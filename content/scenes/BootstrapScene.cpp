// The bootstrap scene.
#include "content/scenes/BootstrapScene.h"

#include "content/database/ContentDatabase.h"
#include "content/kit/InterfaceKit.h"
#include "content/kit/MissionsKit.h"
#include "content/scenes/SdkAdapters.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "sdk/Beacon.h"
#include "sdk/BeaconBootstrapSceneLoadingHandler.h"
#include "sdk/BeaconInitializer.h"

namespace game {

namespace {

// Sets up the start-up scene in two halves: a full-screen loading canvas, and one object that runs
// the SDK. The canvas builder makes the bar and its two texts and gives their addresses to the
// loading handler. The scene builder then puts the initializer and the adapters on a single
// object. All of this is only wiring, and the registry check has to come before the first
// component is created.
constexpr int LOADING_CANVAS_ORDER = 100;

// A full-screen cover with the title, the step's caption, the bar and its percentage.
void BuildLoadingBar(engine::Scene& scene) {
    engine::GameObject& canvas = ui::MakeCanvas(scene, "BootstrapLoading", LOADING_CANVAS_ORDER);
    engine::RectTransform& root = ui::MakeFill(canvas.transform(), "LoadingScreen");
    auto& cover = ui::MakeFill(root, "LoadingCover").gameObject().AddComponent<engine::Image>();
    cover.SetColor(glm::vec4(0.10f, 0.13f, 0.22f, 1.0f));
    ui::MakeLabel(root, "LoadingTitle", "Gridkeep", 120, glm::vec2(0.5f, 0.6f), glm::vec2(900, 180), glm::vec2(0),
                  engine::TextAnchor::MiddleCenter, ui::palette::ACCENT, true);
    engine::Text& caption = ui::MakeLabel(root, "LoadingCaption", "", 44, glm::vec2(0.5f, 0.42f), glm::vec2(900, 80));
    engine::Slider& bar = ui::MakeProgressBar(root, glm::vec2(0.5f, 0.36f), glm::vec2(720, 44), glm::vec2(0));
    bar.SetMinValue(0);
    // The bar counts in percent, not from 0 to 1: half-way is a value of 50. It starts at 0 to
    // agree with the "0%" label.
    bar.SetMaxValue(100);
    bar.SetValue(0);
    engine::Text& percentage = ui::MakeLabel(root, "LoadingPercentage", "0%", 40, glm::vec2(0.5f, 0.31f),
                                             glm::vec2(400, 64), glm::vec2(0), engine::TextAnchor::MiddleCenter,
                                             ui::palette::TEXT, true);
    auto& handler = root.gameObject().AddComponent<beacon::BeaconBootstrapSceneLoadingHandler>();
    handler.slider = &bar;
    handler.textDetails = &caption;
    handler.textProgress = &percentage;
}

}  // namespace

void BuildBootstrapScene(engine::Scene& scene, const ContentDatabase& content) {
    // A run's first bootstrap starts from an empty registry (a facade that already exists keeps its
    // adapters).
    if (!beacon::Beacon::Exists()) beacon::Beacon::ResetRegistry();
    BuildLoadingBar(scene);
    engine::GameObject& object = scene.CreateObject("BeaconInitializer");
    auto& initializer = object.AddComponent<beacon::BeaconInitializer>();
    // Only the address of the configuration is stored, so the record has to stay in place inside
    // `content`.
    initializer.beaconConfigObject = &content.sdk();
    // A build index, not a name: it has to match the entry scene's row in the build list.
    initializer.nextSceneIndex = ENTRY_SCENE;
    AddSdkAdapters(object, content);
}

}  // namespace game
