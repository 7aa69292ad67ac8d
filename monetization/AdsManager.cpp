// Ads layer: requests to the provider, results handed over from any thread and delivered in the
// frame update.
#include "monetization/AdsManager.h"

#include <exception>
#include <string>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "interface/GlobalAudioManager.h"
#include "interface/HapticManager.h"
#include "monetization/AdsLogger.h"

namespace game {

namespace {
void Refuse(const AdResultDelegate& callback) {
    if (callback) callback(AdResult::Fail);
}
}  // namespace

void AdsManager::OnCreate() {
    MonoSingleton::OnCreate();
    // Kept across scene loads whether or not it is the held instance.
    engine::DontDestroyOnLoad(gameObject());
    if (IsStray()) return;
    ConnectProvider();
}

void AdsManager::OnStart() {
    // A provider added after the manager was created (outside a scene build) is found here.
    if (!IsStray()) ConnectProvider();
}

void AdsManager::OnUpdate() {
    TryHandle(interstitialHandler);
    TryHandle(rewardedHandler);
}

void AdsManager::OnDestroy() { DisconnectProvider(); }

void AdsManager::ConnectProvider() {
    if (LiveProvider()) return;
    DisconnectProvider();
    for (const auto& component : gameObject().components()) {
        auto* found = dynamic_cast<IAdsIntegrationProvider*>(component.get());
        if (!found || component->IsDestroyPending()) continue;
        provider = found;
        providerComponent_ = engine::Ref<engine::Component>(component.get());
        providerToken_ = provider->SubscribeAdFinishedEvent_ThreadUnsafe(
            [this](AdType adType, AdResult adResult) { OnAdFinished_ThreadUnsafe(adType, adResult); });
        return;
    }
}

void AdsManager::DisconnectProvider() {
    // Unsubscribing waits for a result being reported on another thread, so none reaches this
    // manager once it is gone.
    if (IAdsIntegrationProvider* live = LiveProvider()) live->UnsubscribeAdFinishedEvent_ThreadUnsafe(providerToken_);
    provider = nullptr;
    providerComponent_.Reset();
    providerToken_ = 0;
}

IAdsIntegrationProvider* AdsManager::LiveProvider() const { return providerComponent_ ? provider : nullptr; }

AdHandler* AdsManager::GetAdHandler(AdType adType) {
    switch (adType) {
        case AdType::Rewarded: return &rewardedHandler;
        case AdType::Interstitial: return &interstitialHandler;
    }
    return nullptr;
}

void AdsManager::ShowAd(const AdRequest& request, AdResultDelegate callback, engine::Object* requester) {
    AdsManager* self = Instance();
    if (!self) {
        AdsLogger::Log("AdsManager instance is null, assuming success.");
        if (callback) callback(AdResult::Success);
        return;
    }
    // Haptics are released for the advertisement and started again when its result is delivered;
    // a request refused without any request of its kind in flight leaves them alone.
    if (self->ShowAdInternal(request, std::move(callback), requester)) HapticManager::ReleaseHaptic();
}

bool AdsManager::ShowAdInternal(const AdRequest& request, AdResultDelegate callback, engine::Object* requester) {
    AdHandler* handler = GetAdHandler(request.adType);
    if (!handler) {
        AdsLogger::LogError(fmt::format("Unknown ad type {}, request refused", static_cast<int>(request.adType)));
        Refuse(callback);
        return false;
    }
    if (handler->prepared) {
        AdsLogger::Log(std::string("Ad is already processing, can't show it yet: ").append(AdTypeName(request.adType)));
        Refuse(callback);
        return true;
    }
    if (request.adType == AdType::Rewarded && request.rwItem.empty()) {
        AdsLogger::LogError("Rewarded ad request without a placement (rwItem is empty), request refused");
        Refuse(callback);
        return false;
    }
    if (!LiveProvider()) ConnectProvider();
    IAdsIntegrationProvider* live = LiveProvider();
    if (!live) {
        AdsLogger::LogError("No ads provider on " + gameObject().name() + ", request refused");
        Refuse(callback);
        return false;
    }
    handler->Prepare(request, std::move(callback), requester, engine::Time::frameCount());
    live->ShowAd(request);
    AdsLogger::Log(fmt::format("Sent ad request to provider: {0}, {1}", AdTypeName(request.adType), request.rwItem));
    return true;
}

void AdsManager::OnAdFinished_ThreadUnsafe(AdType adType, AdResult adResult) {
    // Runs on the provider's thread: only the hand-over, nothing that touches main-thread state.
    if (AdHandler* handler = GetAdHandler(adType)) handler->Report(adResult);
}

void AdsManager::TryHandle(AdHandler& handler) {
    AdHandler::Delivery delivery;
    if (!handler.TakeDelivery(delivery, engine::Time::frameCount())) return;
    // The slot is free again here: the callback may request the same kind at once.
    if (delivery.callback) {
        if (delivery.requesterGone) {
            AdsLogger::Log(std::string("Ad result not delivered, its requester is gone: ").append(AdTypeName(handler.adType)));
        } else {
            try {
                delivery.callback(delivery.result);
            } catch (const std::exception& e) {
                engine::Log::Exception(std::string("Ad result callback threw: ") + e.what());
            } catch (...) {
                engine::Log::Exception("Ad result callback threw an unknown exception");
            }
        }
    }
    AdsLogger::Log(fmt::format("Ad result handled: {0}, {1}", AdTypeName(handler.adType), AdResultName(delivery.result)));
    AdResultConfirmedEvent.Raise(delivery.request, delivery.result);
    HapticManager::InitilaizeHaptic();
    if (GlobalAudioManager* audio = GlobalAudioManager::Instance()) audio->ResetAudioSettings();
}

void AdsManager::SetBanner(bool active) {
    AdsManager* self = Instance();
    if (!self) {
        AdsLogger::Log("AdsManager instance is null, ignoring banner request.");
        return;
    }
    if (!self->LiveProvider()) self->ConnectProvider();
    if (IAdsIntegrationProvider* live = self->LiveProvider()) live->SetBanner(active);
    else AdsLogger::LogError("No ads provider on " + self->gameObject().name() + ", banner request ignored");
}

void AdsManager::SubscribeAdResultConfirmedCallback(AdResultConfirmedDelegate callback, engine::Object* owner) {
    if (AdsManager* self = Instance()) self->AdResultConfirmedEvent.Subscribe(std::move(callback), owner);
}

void AdsManager::UnsubscribeAdResultConfirmedCallback(engine::Object* owner) {
    if (AdsManager* self = Instance()) self->AdResultConfirmedEvent.UnsubscribeOwner(owner);
}

}  // namespace game
