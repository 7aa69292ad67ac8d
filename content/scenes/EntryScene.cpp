// The entry scene.
#include "content/scenes/EntryScene.h"

#include "content/database/ContentDatabase.h"
#include "content/kit/InterfaceKit.h"
#include "content/kit/LogOverlay.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "foundation/EntrySceneHandler.h"
#include "foundation/GameVersionHandler.h"
#include "foundation/SDKInitializer.h"
#include "foundation/SceneLoader.h"
#include "monetization/AdsEventManager.h"
#include "monetization/AdsManager.h"
#include "monetization/TestMediationAdProvider.h"

namespace game {

namespace {

constexpr int LOADER_CANVAS_ORDER = 100;

void BuildSceneLoader(engine::Scene& scene) {
    engine::GameObject& canvas = ui::MakeCanvas(scene, "SceneLoader", LOADER_CANVAS_ORDER);
    engine::Image* fill = nullptr;
    ui::MakeLoadingScreen(canvas.transform(), fill);
    canvas.AddComponent<SceneLoader>().progressFill = fill;
}

// The ads layer with its provider on one object: for now the local test mediation, which shows
// its test advertisements on screen.
void BuildAdsLayer(engine::Scene& scene, const ContentDatabase& content) {
    engine::GameObject& object = scene.CreateObject("AdsManager");
    object.AddComponent<TestMediationAdProvider>().settings = content.economy().testAds;
    object.AddComponent<AdsManager>();
    object.AddComponent<AdsEventManager>();
}

}  // namespace

void BuildEntryScene(engine::Scene& scene, const ContentDatabase& content) {
    BuildSceneLoader(scene);
    BuildAdsLayer(scene, content);
    scene.CreateObject("GameVersionHandler").AddComponent<GameVersionHandler>();
    engine::GameObject& startUp = scene.CreateObject("StartUp");
    startUp.AddComponent<SDKInitializer>();
    startUp.AddComponent<EntrySceneHandler>();
    if (engine::Application::isDevelopmentBuild()) BuildLogOverlay(scene);
}

}  // namespace game
