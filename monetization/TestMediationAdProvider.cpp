// TestMediationAdProvider: the ads layer's requests on the local test mediation service.
#include "monetization/TestMediationAdProvider.h"

#include <string>

#include "monetization/AdsLogger.h"

namespace game {

// Turns the game's ad requests into calls on a test service and raises each outcome through one
// event. ShowAd maps the ad type to the service's kind, and the answer callback raises the event
// with the original ad type. Service answers arrive on the worker thread, while an unknown ad type
// is failed at once on the caller's thread, so handlers must cope with both.
TestMediationAdProvider::~TestMediationAdProvider() = default;

void TestMediationAdProvider::OnCreate() { service(); }

void TestMediationAdProvider::OnDestroy() { service_.reset(); }

platform::TestAdService& TestMediationAdProvider::service() {
    // The settings are handed over only here, so editing them later does not change a service that
    // already exists.
    if (!service_) service_ = std::make_unique<platform::TestAdService>(settings);
    return *service_;
}

IntegrationAdFinishedEvent::Token TestMediationAdProvider::SubscribeAdFinishedEvent_ThreadUnsafe(
    IntegrationAdResultDelegate handler) {
    return AdFinishedEvent_ThreadUnsafe.Subscribe(std::move(handler));
}

void TestMediationAdProvider::UnsubscribeAdFinishedEvent_ThreadUnsafe(IntegrationAdFinishedEvent::Token token) {
    AdFinishedEvent_ThreadUnsafe.Unsubscribe(token);
}

void TestMediationAdProvider::ShowAd(const AdRequest& request) {
    platform::AdKind kind;
    std::string placement = request.rwItem;
    switch (request.adType) {
        case AdType::Rewarded: kind = platform::AdKind::Rewarded; break;
        case AdType::Interstitial:
            kind = platform::AdKind::Interstitial;
            // Only an interstitial gets a default name; a rewarded request with an empty rwItem
            // keeps its empty placement.
            if (placement.empty()) placement = "Interstitial";
            break;
        default:
            AdsLogger::LogError("Test mediation: unknown ad type " + std::to_string(static_cast<int>(request.adType)));
            AdFinishedEvent_ThreadUnsafe.Raise(request.adType, AdResult::Fail);
            return;
    }
    // Copied because the callback runs after ShowAd has returned, when the request reference may
    // no longer be valid.
    const AdType adType = request.adType;
    // Called on the service's worker thread; the service is joined before this provider goes.
    service().Show(kind, placement, [this, adType](bool success) {
        AdFinishedEvent_ThreadUnsafe.Raise(adType, success ? AdResult::Success : AdResult::Fail);
    });
}

void TestMediationAdProvider::SetBanner(bool active) {
    AdsLogger::Log(std::string("Test mediation banner is set as: ") + (active ? "True" : "False"));
}

}  // namespace game
