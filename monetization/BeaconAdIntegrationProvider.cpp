// BeaconAdIntegrationProvider: the ads layer's requests on the facade's mediation operations.
#include "monetization/BeaconAdIntegrationProvider.h"

#include <string>
#include <utility>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "sdk/Beacon.h"
#include "sdk/BeaconMaxSdk.h"

namespace game {

namespace {

// Runs `job` now on the main thread, or at the queue's next drain from any other thread.
void OnMainThread(std::function<void()> job) {
    // A job started on the main thread has finished when this returns, so a failed readiness check
    // can raise its result while ShowAd is still running. AdsManager allows for that: it calls
    // Prepare before the provider's ShowAd, and TakeDelivery holds the result back until a later
    // frame.
    if (engine::Log::IsMainThread()) job();
    else engine::MainThreadQueue::Post(std::move(job));
}

}  // namespace

void BeaconAdIntegrationProvider::OnCreate() {
    if (engine::Application::isDevelopmentBuild()) beacon::BeaconMaxSdk::ShowMediationDebugger();
    beacon::Beacon& beacon = beacon::Beacon::Instance();
    // Both callbacks are null because no request is waiting yet; the calls are made for the
    // loading they start.
    beacon.MEDIATION_HasInterstitial(nullptr, nullptr);
    beacon.MEDIATION_HasRewarded(nullptr, nullptr);
}

IntegrationAdFinishedEvent::Token BeaconAdIntegrationProvider::SubscribeAdFinishedEvent_ThreadUnsafe(
    IntegrationAdResultDelegate handler) {
    return AdFinishedEvent_ThreadUnsafe.Subscribe(std::move(handler));
}

void BeaconAdIntegrationProvider::UnsubscribeAdFinishedEvent_ThreadUnsafe(IntegrationAdFinishedEvent::Token token) {
    AdFinishedEvent_ThreadUnsafe.Unsubscribe(token);
}

// The reference is tested inside the job, not when the facade calls back, because the component
// may be destroyed while the job is still queued.
void BeaconAdIntegrationProvider::Finish(const engine::Ref<BeaconAdIntegrationProvider>& self, AdType adType,
                                         AdResult adResult) {
    OnMainThread([self, adType, adResult] {
        if (BeaconAdIntegrationProvider* provider = self.Get()) provider->AdFinishedEvent_ThreadUnsafe.Raise(adType, adResult);
    });
}

// Works in two stages. The readiness check either raises Fail from onNotReady or leads to
// ShowReadyAd, whose callbacks raise the result through Finish. AdsManager keeps the slot of this
// kind busy until a raise arrives.
void BeaconAdIntegrationProvider::ShowAd(const AdRequest& request) {
    if (request.adType != AdType::Rewarded && request.adType != AdType::Interstitial) return;
    const engine::Ref<BeaconAdIntegrationProvider> self(this);
    const bool rewarded = request.adType == AdType::Rewarded;
    // An advertisement is ready: the show follows on the main thread.
    auto onReady = [self, request] {
        // The request is captured by value in both lambdas, since the caller's reference may no
        // longer be valid when the job runs.
        OnMainThread([self, request] {
            if (BeaconAdIntegrationProvider* provider = self.Get()) provider->ShowReadyAd(request);
        });
    };
    auto onNotReady = [self, rewarded](const std::string& message) {
        // The message is copied into the job because the facade's string is only borrowed for the
        // length of the callback.
        OnMainThread([self, rewarded, message] {
            BeaconAdIntegrationProvider* provider = self.Get();
            if (!provider) return;
            provider->logger.LogError((rewarded ? "Beacon Rewarded Error: " : "Beacon Interstitial Error: ") + message);
            provider->AdFinishedEvent_ThreadUnsafe.Raise(rewarded ? AdType::Rewarded : AdType::Interstitial,
                                                         AdResult::Fail);
        });
    };
    beacon::Beacon& beacon = beacon::Beacon::Instance();
    if (rewarded) beacon.MEDIATION_HasRewarded(std::move(onReady), std::move(onNotReady));
    else beacon.MEDIATION_HasInterstitial(std::move(onReady), std::move(onNotReady));
}

// Reached only from the onReady job, so it runs on the main thread with a live component. The
// placement goes along for rewarded requests only; an interstitial is shown without one.
void BeaconAdIntegrationProvider::ShowReadyAd(const AdRequest& request) {
    const engine::Ref<BeaconAdIntegrationProvider> self(this);
    const AdType adType = request.adType;
    auto onSuccess = [self, adType] { Finish(self, adType, AdResult::Success); };
    auto onFail = [self, adType](const std::string&) { Finish(self, adType, AdResult::Fail); };
    beacon::Beacon& beacon = beacon::Beacon::Instance();
    if (adType == AdType::Rewarded) beacon.MEDIATION_ShowRewarded(request.rwItem, std::move(onSuccess), std::move(onFail));
    else beacon.MEDIATION_ShowInterstitial(std::move(onSuccess), std::move(onFail));
}

void BeaconAdIntegrationProvider::SetBanner(bool active) {
    beacon::Beacon& beacon = beacon::Beacon::Instance();
    // Switching off destroys the banner instead of hiding it, so switching on goes through the
    // show operation again.
    if (active) beacon.MEDIATION_ShowBanner();
    else beacon.MEDIATION_DestroyBanner();
}

}  // namespace game
