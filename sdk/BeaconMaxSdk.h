// The mediation adapter: connects the facade's mediation slots to the mediation service (the
// local stand-in platform::TestMediationService), initialises it in the pipeline's mediation step,
// and turns its callbacks into the answers of the facade's callers and into revenue and display
// reports for Beaconlytics, the analytics display list and the attribution adapter.
//
// Implements: the asynchronous initialisation with the user's privacy choices, the bottom banner,
// interstitial and rewarded load, readiness and show with one pair of callbacks per pending load
// and per advertisement on screen, success of a rewarded advertisement when its reward is granted
// and failure when it is closed without one, revenue and display reports with the waterfall's
// latencies. Deliberately not: the synchronous Initialize (logged as unsupported), the iOS ad
// units, custom data on shows.
//
// Threading: the service calls back on its own worker thread. Every callback is posted to
// engine::MainThreadQueue and handled there, and each pair of callbacks is taken and cleared before
// one of them is called, so a reward and a hidden callback can never both answer one request.
#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "platform/TestMediationService.h"
#include "sdk/BeaconTypes.h"

namespace engine {
class GameObject;
}

namespace beacon {

class BeaconMaxSdk : public engine::Behaviour,
                     public IBeaconThirdPartySdkAsyncInitialization,
                     private platform::IMediationListener {
public:
    static constexpr const char* OBJECT_NAME = "BeaconMaxSdk";
    static constexpr const char* DPS_TEMPLATE_ID = "fHczTMzX8";
    static constexpr const char* REWARDED_FAILSAFE_TEXT =
        "Manually failing as a failsafe, as we received ad hidden event before others, which is an unexpected "
        "behaviour; but can happen sometimes";

    bool _hasConsent = false;
    bool _initialized = false;  // the service reported the end of its initialisation
    std::string _sdkKey;        // a secret: never logged
    std::string _adUnitIdBanner;
    std::string _adUnitIdInterstitial;
    std::string _adUnitIdRewarded;
    // One pair per pending load and per advertisement on screen; both are emptied as soon as one
    // of them is called or a new request replaces them.
    SuccessCallback _interstitialOnLoadSuccess;
    FailCallback _interstitialOnLoadFail;
    SuccessCallback _interstitialOnShowSuccess;
    FailCallback _interstitialOnShowFail;
    SuccessCallback _rewardedOnLoadSuccess;
    FailCallback _rewardedOnLoadFail;
    SuccessCallback _rewardedOnShowSuccess;
    FailCallback _rewardedOnShowFail;
    std::string _countryCode;

    ~BeaconMaxSdk() override;

    // Fills the facade's mediation slots and creates the service.
    void OnCreate() override;
    void OnEnable() override;   // listens to every service callback
    void OnDisable() override;  // stops listening
    // The service goes: an advertisement on screen is taken away, callbacks not yet given dropped.
    void OnDestroy() override;

    std::string DpsTemplateIdOrName() const override { return DPS_TEMPLATE_ID; }
    // Not supported: logs an error and does nothing.
    void Initialize(const PrivacyBundle& privacy) override;
    // Passes the privacy choices and the key to the service and ends when it reports initialised.
    engine::Routine InitializeAsync(PrivacyBundle privacy) override;

    // The slots' operations (main thread).
    void ShowBanner();
    void DestroyBanner();
    void HasInterstitial(SuccessCallback onSuccess, FailCallback onFail);
    void ShowInterstitial(SuccessCallback onSuccess, FailCallback onFail);
    void HasRewarded(SuccessCallback onSuccess, FailCallback onFail);
    void ShowRewarded(const std::string& placement, SuccessCallback onSuccess, FailCallback onFail);

    // The mediation service this adapter talks to (tests and the development tools script it).
    platform::TestMediationService& service();
    // The adapter created last, while it exists.
    static BeaconMaxSdk* InUse();
    // Opens the service's debugger screen of the adapter in use, if there is one.
    static void ShowMediationDebugger();

private:
    // ---- Service callbacks, on the service's thread: each is posted to the main thread ----------
    void OnSdkInitialized(const std::string& countryCode) override;
    void OnAdLoaded(platform::MediationAdFormat format, const platform::MediationAdInfo& info) override;
    void OnAdLoadFailed(platform::MediationAdFormat format, const std::string& adUnitId,
                        const platform::MediationErrorInfo& error) override;
    void OnAdDisplayed(platform::MediationAdFormat format, const platform::MediationAdInfo& info) override;
    void OnAdDisplayFailed(platform::MediationAdFormat format, const platform::MediationErrorInfo& error,
                           const std::optional<platform::MediationAdInfo>& info) override;
    void OnAdClicked(platform::MediationAdFormat format, const platform::MediationAdInfo& info) override;
    void OnAdRevenuePaid(platform::MediationAdFormat format, const platform::MediationAdInfo& info) override;
    void OnAdReviewCreativeIdGenerated(platform::MediationAdFormat format, const std::string& creativeId,
                                       const platform::MediationAdInfo& info) override;
    void OnAdHidden(platform::MediationAdFormat format, const platform::MediationAdInfo& info) override;
    void OnAdReceivedReward(const std::string& label, int amount, const platform::MediationAdInfo& info) override;
    void OnAdExpanded(const platform::MediationAdInfo& info) override;
    void OnAdCollapsed(const platform::MediationAdInfo& info) override;

    // ---- The same callbacks on the main thread ----------------------------------------------------
    void OnSdkInitializedEvent(const std::string& countryCode);
    void OnAdLoadedEvent(platform::MediationAdFormat format);
    void OnAdLoadFailedEvent(platform::MediationAdFormat format, const platform::MediationErrorInfo& error);
    void OnAdDisplayedEvent(platform::MediationAdFormat format, const platform::MediationAdInfo& info);
    void OnAdDisplayFailedEvent(platform::MediationAdFormat format, const platform::MediationErrorInfo& error,
                                const std::optional<platform::MediationAdInfo>& info);
    void OnAdRevenuePaidEvent(platform::MediationAdFormat format, const platform::MediationAdInfo& info);
    void OnAdHiddenEvent(platform::MediationAdFormat format);
    void OnAdReceivedRewardEvent(const std::string& label, int amount);

    // Runs `job` with this adapter on the main thread, at the next drain of the queue; skipped if
    // the adapter has gone by then. Safe from any thread.
    template <class Job>
    void PostToMainThread(Job job);
    void LogName(const std::string& suffix) const;

    engine::Ref<BeaconMaxSdk> self_;  // set on creation, read from the service's thread
    std::unique_ptr<platform::TestMediationService> service_;
    bool listening_ = false;
};

// Creates the adapter on a new child object of `parent` named BeaconMaxSdk.
BeaconMaxSdk& AddBeaconMaxSdk(engine::GameObject& parent);

}  // namespace beacon
