// The entry scene.
#include "content/scenes/EntryScene.h"

#include "content/database/ContentDatabase.h"
#include "content/kit/InterfaceKit.h"
#include "content/kit/LogOverlay.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/EntrySceneHandler.h"
#include "foundation/GameVersionHandler.h"
#include "foundation/SDKInitializer.h"
#include "foundation/SaveErrorNotice.h"
#include "foundation/SceneLoader.h"
#include "monetization/AdsEventManager.h"
#include "monetization/AdsManager.h"
#include "monetization/BeaconAdIntegrationProvider.h"
#include "monetization/GameEvents.h"
#include "monetization/TestMediationAdProvider.h"
#include "sdk/Beacon.h"

namespace game {

namespace {

constexpr int LOADER_CANVAS_ORDER = 100;
constexpr int SAVE_NOTICE_CANVAS_ORDER = 110;  // in front of the loading screen too

void BuildSceneLoader(engine::Scene& scene) {
    engine::GameObject& canvas = ui::MakeCanvas(scene, "SceneLoader", LOADER_CANVAS_ORDER);
    engine::Image* fill = nullptr;
    ui::MakeLoadingScreen(canvas.transform(), fill);
    canvas.AddComponent<SceneLoader>().progressFill = fill;
}

// A thin strip at the top edge, hidden until saves fail; it never takes a touch.
void BuildSaveErrorNotice(engine::Scene& scene) {
    engine::GameObject& canvas = ui::MakeCanvas(scene, "SaveErrorNotice", SAVE_NOTICE_CANVAS_ORDER);
    engine::RectTransform& strip = ui::MakeRect(canvas.transform(), "SaveErrorBanner", glm::vec2(0.5f, 1.0f),
                                                glm::vec2(1080, 72), glm::vec2(0, -36));
    strip.gameObject().AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false);
    auto& background = ui::MakeFill(strip, "SaveErrorStrip").gameObject().AddComponent<engine::Image>();
    background.SetColor(glm::vec4(0.55f, 0.10f, 0.10f, 0.92f));
    background.SetRaycastTarget(false);
    engine::Text& message = ui::MakeLabel(strip, "SaveErrorMessage", "", 34, glm::vec2(0.5f), glm::vec2(1040, 64));
    strip.gameObject().SetActive(false);
    auto& notice = canvas.AddComponent<SaveErrorNotice>();
    notice.banner = &strip.gameObject();
    notice.message = &message;
}

// The ads layer with its provider on one object. When the SDK's mediation adapter is registered
// (the bootstrap scene creates it), advertisements go through the facade to the mediation service;
// a start without it (the entry scene built on its own) keeps the local test mediation provider.
// Both show the same on-screen test advertisement.
void BuildAdsLayer(engine::Scene& scene, const ContentDatabase& content) {
    engine::GameObject& object = scene.CreateObject("AdsManager");
    if (beacon::Beacon::ActionMediationHasRewarded) {
        object.AddComponent<BeaconAdIntegrationProvider>();
    } else {
        object.AddComponent<TestMediationAdProvider>().settings = content.economy().testAds;
    }
    object.AddComponent<AdsManager>();
    object.AddComponent<AdsEventManager>();
}

}  // namespace

void BuildEntryScene(engine::Scene& scene, const ContentDatabase& content) {
    BuildSceneLoader(scene);
    BuildSaveErrorNotice(scene);
    BuildAdsLayer(scene, content);
    scene.CreateObject("GameVersionHandler").AddComponent<GameVersionHandler>();
    engine::GameObject& startUp = scene.CreateObject("StartUp");
    startUp.AddComponent<SDKInitializer>();
    startUp.AddComponent<EntrySceneHandler>();
    scene.CreateObject("GameEvents").AddComponent<GameEvents>();
    if (engine::Application::isDevelopmentBuild()) BuildLogOverlay(scene);
}

}  // namespace game
