// BeaconMaxSdk: the facade's mediation slots on the mediation service, its callbacks handed to the
// main thread.
#include "sdk/BeaconMaxSdk.h"

#include <utility>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Scene.h"
#include "sdk/Beacon.h"
#include "sdk/BeaconEnvironment.h"

namespace beacon {

namespace {

using platform::MediationAdFormat;
using platform::MediationAdInfo;
using platform::MediationErrorInfo;

// Used twice: as the platform field of both reports and as the second part of the display keys, so
// a change here alters the keys as well as the reports.
constexpr const char* PLATFORM_NAME = "MAX";
// Handed to the attribution slot beside the revenue figure; MakeRevenueReport sets no currency.
constexpr const char* REVENUE_CURRENCY = "USD";
// The label every display key starts with (the Beaconlytics client's label for custom events).
constexpr const char* DISPLAY_KEY_LABEL = "Beacon_Custom";
// Fills the advertisement's fields in a display failure report, and the placement in its key, when
// the service gives no advertisement info.
constexpr const char* NO_INFO = "-";
constexpr glm::vec4 BANNER_BACKGROUND{1.0f, 1.0f, 1.0f, 1.0f};

// The function-local static is built on first use, so no other static object can meet it
// unconstructed. It holds a handle instead of a raw pointer, which lets InUse answer null after
// the adapter has gone.
engine::Ref<BeaconMaxSdk>& LiveAdapter() {
    static engine::Ref<BeaconMaxSdk> live;
    return live;
}

// The words end up in log lines, joined directly to an event name, as in ".OnAdHiddenEvent" plus a
// format. The return after the switch covers a value outside the three enumerators.
const char* FormatWord(MediationAdFormat format) {
    switch (format) {
        case MediationAdFormat::Banner: return "Banner";
        case MediationAdFormat::Interstitial: return "Interstitial";
        case MediationAdFormat::Rewarded: return "Rewarded";
    }
    return "Unknown";
}

// Mediated network -> latency, for every network of the waterfall that loaded.
LatencyMap BuildLatencyMap(const platform::MediationWaterfallInfo& waterfall) {
    // Keeps the waterfall's order and drops networks in any other load state. With A loaded in 120
    // ms, B not loaded and C loaded in 80 ms, the result is (A, 120), (C, 80).
    LatencyMap map;
    for (const platform::MediationNetworkResponse& response : waterfall.networkResponses)
        if (response.loadState == platform::MEDIATION_LOAD_STATE_LOADED)
            map.emplace_back(response.mediatedNetworkName, response.latencyMs);
    return map;
}

// Shared by the rewarded display report and the revenue report, so both describe an advertisement
// with the same fields. The type comes from the info's own adFormat, not from the
// MediationAdFormat the callback carries.
AdRevenueReport MakeRevenueReport(const MediationAdInfo& info) {
    AdRevenueReport report;
    report.platform = PLATFORM_NAME;
    report.adType = info.adFormat;
    report.adUnitId = info.adUnitId;
    report.placement = info.placement;
    report.precision = info.revenuePrecision;
    report.network = info.networkName;
    report.networkPlacement = info.networkPlacement;
    report.revenue = info.revenue;
    report.dspName = info.dspName;
    report.creativeId = info.creativeId;
    report.waterfallName = info.waterfallInfo.name;
    report.testName = info.waterfallInfo.testName;
    // The latency of the waterfall as a whole; the next field breaks it down by network.
    report.latency = info.waterfallInfo.latencyMs;
    report.latencyNetwork = BuildLatencyMap(info.waterfallInfo);
    return report;
}

// Takes both callbacks of a pair out (leaving it empty) so that neither can be called twice.
std::pair<SuccessCallback, FailCallback> TakePair(SuccessCallback& onSuccess, FailCallback& onFail) {
    // The members are already empty when the caller invokes what it took. A callback may therefore
    // start a new request at once, and the pair that request stores is not wiped afterwards.
    return {std::exchange(onSuccess, nullptr), std::exchange(onFail, nullptr)};
}

}  // namespace

BeaconMaxSdk::~BeaconMaxSdk() = default;

// The handle to itself comes first, because the slots below and every posted callback copy it. The
// slots and LiveAdapter are plain assignments, so a second adapter takes both over from the first.
void BeaconMaxSdk::OnCreate() {
    self_ = engine::Ref<BeaconMaxSdk>(this);
    LiveAdapter() = self_;
    service();
    // The slots hold a handle, so a call after this adapter has gone does nothing.
    const engine::Ref<BeaconMaxSdk> self = self_;
    // The lambda captures the handle by value and looks the adapter up at each call. If it has
    // gone, the pipeline still gets a Routine object back, a default-constructed one.
    Beacon::ActionMediationInitAsync = [self](PrivacyBundle privacy) -> engine::Routine {
        if (BeaconMaxSdk* adapter = self.Get()) return adapter->InitializeAsync(std::move(privacy));
        return engine::Routine();
    };
    Beacon::ActionMediationShowBanner = [self] {
        if (BeaconMaxSdk* adapter = self.Get()) adapter->ShowBanner();
    };
    Beacon::ActionMediationDestroyBanner = [self] {
        if (BeaconMaxSdk* adapter = self.Get()) adapter->DestroyBanner();
    };
    Beacon::ActionMediationHasInterstitial = [self](SuccessCallback onSuccess, FailCallback onFail) {
        if (BeaconMaxSdk* adapter = self.Get()) adapter->HasInterstitial(std::move(onSuccess), std::move(onFail));
    };
    Beacon::ActionMediationShowInterstitial = [self](SuccessCallback onSuccess, FailCallback onFail) {
        if (BeaconMaxSdk* adapter = self.Get()) adapter->ShowInterstitial(std::move(onSuccess), std::move(onFail));
    };
    Beacon::ActionMediationHasRewarded = [self](SuccessCallback onSuccess, FailCallback onFail) {
        if (BeaconMaxSdk* adapter = self.Get()) adapter->HasRewarded(std::move(onSuccess), std::move(onFail));
    };
    Beacon::ActionMediationShowRewarded = [self](const std::string& placement, SuccessCallback onSuccess,
                                                 FailCallback onFail) {
        if (BeaconMaxSdk* adapter = self.Get())
            adapter->ShowRewarded(placement, std::move(onSuccess), std::move(onFail));
    };
}

// The flag keeps the adapter from being registered twice, which would deliver each service
// callback twice. Without this registration OnSdkInitialized never arrives and InitializeAsync
// keeps waiting.
void BeaconMaxSdk::OnEnable() {
    if (listening_) return;
    service().AddListener(*this);
    listening_ = true;
}

// Tests service_ directly instead of calling service(), which would create a new service just to
// unregister from it. After OnDestroy, or when already disabled, this does nothing.
void BeaconMaxSdk::OnDisable() {
    if (!listening_ || !service_) return;
    service_->RemoveListener(*this);
    listening_ = false;
}

// Unregisters before the service is destroyed. OnDisable may have run already; its flag makes the
// second call harmless.
void BeaconMaxSdk::OnDestroy() {
    OnDisable();
    service_.reset();
}

// Creates the service on first use, so callers get a reference and need no null check. OnCreate
// calls it early, which leaves an existing service for OnEnable to register with.
platform::TestMediationService& BeaconMaxSdk::service() {
    if (!service_) service_ = std::make_unique<platform::TestMediationService>();
    return *service_;
}

BeaconMaxSdk* BeaconMaxSdk::InUse() { return LiveAdapter().Get(); }

void BeaconMaxSdk::ShowMediationDebugger() {
    if (BeaconMaxSdk* adapter = InUse()) adapter->service().ShowMediationDebugger();
}

// Joins the suffix to the object's name without a separator, so any dot has to be part of the
// suffix.
void BeaconMaxSdk::LogName(const std::string& suffix) const { engine::Log::Info(gameObject().name() + suffix); }

// Carries a service callback over to the main thread. The queued function owns a copy of the
// handle and the job itself, and looks the adapter up when it runs, not when it is posted.
template <class Job>
void BeaconMaxSdk::PostToMainThread(Job job) {
    // The lambda is mutable so that a job with a non-const call operator can be run too.
    engine::MainThreadQueue::Post([self = self_, job = std::move(job)]() mutable {
        if (BeaconMaxSdk* adapter = self.Get()) job(*adapter);
    });
}

// ---- Initialisation -------------------------------------------------------------------------------

void BeaconMaxSdk::Initialize(const PrivacyBundle&) {
    engine::Log::Error(gameObject().name() + ".Initialize: the synchronous initialisation is not supported, use InitializeAsync");
}

// The bundle is taken by value, so it lives in the routine's own frame and does not depend on the
// caller keeping its copy until the routine runs.
engine::Routine BeaconMaxSdk::InitializeAsync(PrivacyBundle privacy) {
    // On a development host the routine ends here: the service is not initialised and the ad unit
    // members are not filled. The slot operations have matching checks and never reach the service
    // there.
    if (BeaconEnvironment::IsDevelopmentHost()) co_return;
    // A copy in the routine's frame. After the wait below the adapter may be gone, so from there
    // on it is reached through this handle and not through members.
    const engine::Ref<BeaconMaxSdk> self = self_;
    LogName(".Initialize start");
    platform::TestMediationService& mediation = service();
    // Consent needs both a lookup function in the bundle and a yes from it; a missing function
    // counts as no consent.
    _hasConsent = privacy.getConsentByDpsTemplateIdOrName && privacy.getConsentByDpsTemplateIdOrName(DPS_TEMPLATE_ID);
    // The user id is passed on only with consent. It and the two privacy flags are set before
    // mediation.Initialize, so the service has them when it starts.
    if (_hasConsent && privacy.getUserId) mediation.SetUserId(privacy.getUserId());
    mediation.SetHasUserConsent(_hasConsent);
    // A bundle without a CCPA function passes false here.
    mediation.SetDoNotSell(privacy.getCcpaFlag && privacy.getCcpaFlag());

    // The pointer may be null. Initialisation then goes on with whatever the key and ad unit
    // members hold, which is empty strings unless something filled them before.
    if (const BeaconConfigObject* config = Beacon::BeaconConfigObject) {
        _sdkKey = config->maxsdk_applovinSdkKey;
        _adUnitIdBanner = config->maxsdk_adUnitAndroidBanner;
        _adUnitIdInterstitial = config->maxsdk_adUnitAndroidInterstitial;
        _adUnitIdRewarded = config->maxsdk_adUnitAndroidRewarded;
    } else {
        engine::Log::Warning(gameObject().name() + ".Initialize: no SDK configuration, the ad units are empty");
    }
    // Starts the service but does not finish the step: the end is reported through
    // OnSdkInitialized, which queues the event that sets _initialized.
    mediation.Initialize(_sdkKey);

    // The routine belongs to the pipeline, which may outlive this adapter.
    co_await engine::WaitUntil([self] {
        // A vanished adapter also ends the wait. Its queued events are skipped, so nothing could
        // set _initialized any more and the pipeline would be stuck.
        const BeaconMaxSdk* adapter = self.Get();
        return !adapter || adapter->_initialized;
    });
    // Looks the adapter up again, because the wait also ends when it has gone.
    if (BeaconMaxSdk* adapter = self.Get()) adapter->LogName(".Initialize end");
}

// Releases the wait in InitializeAsync through _initialized. The country code is kept because it
// arrives only here, while OnAdRevenuePaidEvent needs it for every later attribution call.
void BeaconMaxSdk::OnSdkInitializedEvent(const std::string& countryCode) {
    _countryCode = countryCode;
    _initialized = true;
    LogName(".OnSdkInitializedEvent");
}

// ---- Banner ---------------------------------------------------------------------------------------

void BeaconMaxSdk::ShowBanner() {
    if (BeaconEnvironment::IsDevelopmentHost()) return;
    LogName(".ShowBanner");
    // The parameter and the background are set for the ad unit before the banner is created.
    // Nothing is shown yet: OnAdLoadedEvent calls the service's ShowBanner once a banner has
    // loaded.
    service().SetBannerExtraParameter(_adUnitIdBanner, "adaptive_banner", "false");
    service().SetBannerBackgroundColor(_adUnitIdBanner, BANNER_BACKGROUND);
    service().CreateBanner(_adUnitIdBanner, platform::BannerPosition::BottomCenter);
}

void BeaconMaxSdk::DestroyBanner() {
    if (BeaconEnvironment::IsDevelopmentHost()) return;
    LogName(".DestroyBanner");
    service().DestroyBanner(_adUnitIdBanner);
}

// ---- Interstitial ---------------------------------------------------------------------------------

void BeaconMaxSdk::HasInterstitial(SuccessCallback onSuccess, FailCallback onFail) {
    // A development host answers yes at once, without asking the service, so the game's flow goes
    // on without advertisements.
    if (BeaconEnvironment::IsDevelopmentHost()) {
        if (onSuccess) onSuccess();
        return;
    }
    LogName("HasInterstitial start");
    // Two ways to an answer: if one is ready, onSuccess runs before this method returns; otherwise
    // the pair is stored and answered from OnAdLoadedEvent or OnAdLoadFailedEvent.
    if (service().IsInterstitialReady(_adUnitIdInterstitial)) {
        // The returned pair is discarded on purpose: this only empties the members, so a later
        // load event cannot answer a request that this call has replaced.
        TakePair(_interstitialOnLoadSuccess, _interstitialOnLoadFail);
        LogName("HasInterstitial end was ready");
        if (onSuccess) onSuccess();
        return;
    }
    // Stored before the load starts, so its result finds them. They replace the pair of a load
    // still pending, and the next load event answers this newest request.
    _interstitialOnLoadSuccess = std::move(onSuccess);
    _interstitialOnLoadFail = std::move(onFail);
    LogName("HasInterstitial end loading");
    service().LoadInterstitial(_adUnitIdInterstitial);
}

void BeaconMaxSdk::ShowInterstitial(SuccessCallback onSuccess, FailCallback onFail) {
    if (BeaconEnvironment::IsDevelopmentHost()) {
        if (onSuccess) onSuccess();
        return;
    }
    LogName(".ShowInterstitial start");
    if (service().IsInterstitialReady(_adUnitIdInterstitial)) {
        // Success is not reported when the show starts. The pair waits for OnAdHiddenEvent, which
        // calls onSuccess, or for OnAdDisplayFailedEvent, which calls onFail.
        _interstitialOnShowSuccess = std::move(onSuccess);
        _interstitialOnShowFail = std::move(onFail);
        service().ShowInterstitial(_adUnitIdInterstitial);
        LogName(".ShowInterstitial end showing");
        return;
    }
    const std::string error = gameObject().name() + ".ShowInterstitial end error: you must invoke HasInterstitial first!";
    engine::Log::Error(error);
    TakePair(_interstitialOnShowSuccess, _interstitialOnShowFail);
    // Calls the parameter directly, since this request's callbacks were never stored. The caller
    // receives the same text as the log.
    if (onFail) onFail(error);
}

// ---- Rewarded -------------------------------------------------------------------------------------

void BeaconMaxSdk::HasRewarded(SuccessCallback onSuccess, FailCallback onFail) {
    if (BeaconEnvironment::IsDevelopmentHost()) {
        if (onSuccess) onSuccess();
        return;
    }
    LogName("HasRewarded start");
    // Same scheme as HasInterstitial, with the rewarded pair and ad unit; the two formats share no
    // callbacks, so their loads can be pending side by side.
    if (service().IsRewardedReady(_adUnitIdRewarded)) {
        TakePair(_rewardedOnLoadSuccess, _rewardedOnLoadFail);
        LogName("HasRewarded end was ready");
        if (onSuccess) onSuccess();
        return;
    }
    _rewardedOnLoadSuccess = std::move(onSuccess);
    _rewardedOnLoadFail = std::move(onFail);
    LogName("HasRewarded end loading");
    service().LoadRewarded(_adUnitIdRewarded);
}

void BeaconMaxSdk::ShowRewarded(const std::string& placement, SuccessCallback onSuccess, FailCallback onFail) {
    if (BeaconEnvironment::IsDevelopmentHost()) {
        if (onSuccess) onSuccess();
        return;
    }
    LogName(".ShowRewarded start, placement: " + placement);
    if (service().IsRewardedReady(_adUnitIdRewarded)) {
        // Whichever event comes first takes the pair. Reward, then hidden: onSuccess runs and the
        // hidden event finds nothing. Hidden, then reward: onFail runs with REWARDED_FAILSAFE_TEXT
        // and the reward finds nothing. A display failure takes it with onFail.
        _rewardedOnShowSuccess = std::move(onSuccess);
        _rewardedOnShowFail = std::move(onFail);
        service().ShowRewarded(_adUnitIdRewarded, placement);
        LogName(".ShowRewarded end showing");
        return;
    }
    const std::string error = gameObject().name() + ".ShowRewarded end error: you must invoke HasRewarded first!";
    engine::Log::Error(error);
    TakePair(_rewardedOnShowSuccess, _rewardedOnShowFail);
    if (onFail) onFail(error);
}

// ---- Service callbacks: handed to the main thread -------------------------------------------------

void BeaconMaxSdk::OnSdkInitialized(const std::string& countryCode) {
    // The job captures the string by value, because the service's reference need not be valid when
    // the queue is drained. The callbacks below copy what they need for the same reason.
    PostToMainThread([countryCode](BeaconMaxSdk& a) { a.OnSdkInitializedEvent(countryCode); });
}
void BeaconMaxSdk::OnAdLoaded(MediationAdFormat format, const MediationAdInfo&) {
    PostToMainThread([format](BeaconMaxSdk& a) { a.OnAdLoadedEvent(format); });
}
void BeaconMaxSdk::OnAdLoadFailed(MediationAdFormat format, const std::string&, const MediationErrorInfo& error) {
    PostToMainThread([format, error](BeaconMaxSdk& a) { a.OnAdLoadFailedEvent(format, error); });
}
void BeaconMaxSdk::OnAdDisplayed(MediationAdFormat format, const MediationAdInfo& info) {
    PostToMainThread([format, info](BeaconMaxSdk& a) { a.OnAdDisplayedEvent(format, info); });
}
void BeaconMaxSdk::OnAdDisplayFailed(MediationAdFormat format, const MediationErrorInfo& error,
                                     const std::optional<MediationAdInfo>& info) {
    // The optional is copied as it is, so the main thread can still tell a failure without
    // advertisement info from one with it.
    PostToMainThread([format, error, info](BeaconMaxSdk& a) { a.OnAdDisplayFailedEvent(format, error, info); });
}
void BeaconMaxSdk::OnAdClicked(MediationAdFormat format, const MediationAdInfo&) {
    // Clicks are logged and go no further: no report, no stored callback. The host check runs
    // inside the job, on the main thread.
    PostToMainThread([format](BeaconMaxSdk& a) {
        if (!BeaconEnvironment::IsDevelopmentHost()) a.LogName(fmt::format(".OnAdClickedEvent{}", FormatWord(format)));
    });
}
void BeaconMaxSdk::OnAdRevenuePaid(MediationAdFormat format, const MediationAdInfo& info) {
    PostToMainThread([format, info](BeaconMaxSdk& a) { a.OnAdRevenuePaidEvent(format, info); });
}
void BeaconMaxSdk::OnAdReviewCreativeIdGenerated(MediationAdFormat format, const std::string&, const MediationAdInfo&) {
    PostToMainThread([format](BeaconMaxSdk& a) {
        if (!BeaconEnvironment::IsDevelopmentHost())
            a.LogName(fmt::format(".OnAdReviewCreativeIdGeneratedEvent{}", FormatWord(format)));
    });
}
void BeaconMaxSdk::OnAdHidden(MediationAdFormat format, const MediationAdInfo&) {
    PostToMainThread([format](BeaconMaxSdk& a) { a.OnAdHiddenEvent(format); });
}
void BeaconMaxSdk::OnAdReceivedReward(const std::string& label, int amount, const MediationAdInfo&) {
    // This callback carries no format; its handler works on the rewarded pair alone.
    PostToMainThread([label, amount](BeaconMaxSdk& a) { a.OnAdReceivedRewardEvent(label, amount); });
}
void BeaconMaxSdk::OnAdExpanded(const MediationAdInfo&) {
    PostToMainThread([](BeaconMaxSdk& a) {
        if (!BeaconEnvironment::IsDevelopmentHost()) a.LogName(".OnAdExpandedEventBanner");
    });
}
void BeaconMaxSdk::OnAdCollapsed(const MediationAdInfo&) {
    PostToMainThread([](BeaconMaxSdk& a) {
        if (!BeaconEnvironment::IsDevelopmentHost()) a.LogName(".OnAdCollapsedEventBanner");
    });
}

// ---- Service callbacks on the main thread ---------------------------------------------------------

void BeaconMaxSdk::OnAdLoadedEvent(MediationAdFormat format) {
    if (BeaconEnvironment::IsDevelopmentHost()) return;
    LogName(fmt::format(".OnAdLoadedEvent{}", FormatWord(format)));
    switch (format) {
        // Banners have no waiting caller, so each loaded banner is simply put on screen.
        case MediationAdFormat::Banner: service().ShowBanner(_adUnitIdBanner); return;
        case MediationAdFormat::Interstitial: {
            // Both callbacks leave the members and only onSuccess is called; onFail is dropped
            // with the local pair. The callback may show the advertisement or ask for the next one
            // straight away.
            auto [onSuccess, onFail] = TakePair(_interstitialOnLoadSuccess, _interstitialOnLoadFail);
            if (onSuccess) onSuccess();
            return;
        }
        case MediationAdFormat::Rewarded: {
            auto [onSuccess, onFail] = TakePair(_rewardedOnLoadSuccess, _rewardedOnLoadFail);
            if (onSuccess) onSuccess();
            return;
        }
    }
}

void BeaconMaxSdk::OnAdLoadFailedEvent(MediationAdFormat format, const MediationErrorInfo& error) {
    if (BeaconEnvironment::IsDevelopmentHost()) return;
    // No callbacks are stored for a banner, so its failure ends with the log line. It also leaves
    // just two formats for the choice of pair below.
    if (format == MediationAdFormat::Banner) {
        LogName(".OnAdLoadFailedEventBanner");
        return;
    }
    LogName(fmt::format(".OnAdLoadFailedEvent{}, code: {}, description: {}", FormatWord(format), error.codeName,
                        error.adLoadFailureInfo));
    auto [onSuccess, onFail] = format == MediationAdFormat::Rewarded
                                   ? TakePair(_rewardedOnLoadSuccess, _rewardedOnLoadFail)
                                   : TakePair(_interstitialOnLoadSuccess, _interstitialOnLoadFail);
    // The caller gets one string: a code NO_FILL with the description "no ad" arrives as "NO_FILL
    // : no ad".
    if (onFail) onFail(error.codeName + " : " + error.adLoadFailureInfo);
}

void BeaconMaxSdk::OnAdDisplayedEvent(MediationAdFormat format, const MediationAdInfo& info) {
    if (BeaconEnvironment::IsDevelopmentHost()) return;
    // Only rewarded advertisements are reported as displayed. No callback pair is touched here, as
    // the caller's answer depends on the reward.
    if (format != MediationAdFormat::Rewarded) {
        LogName(fmt::format(".OnAdDisplayedEvent{}", FormatWord(format)));
        return;
    }
    AdRevenueReport report = MakeRevenueReport(info);
    LogName(".OnAdDisplayedEventRewarded");
    // For the placement "shop" the key reads "Beacon_Custom:MAX:AdDisplay:Rewarded:shop:Success".
    // It is raised whether or not the Beaconlytics slot below is set.
    Beacon::ActionsAnalyticsAdDisplay.Raise(
        fmt::format("{}:{}:AdDisplay:Rewarded:{}:Success", DISPLAY_KEY_LABEL, PLATFORM_NAME, info.placement));
    if (Beacon::Beaconlytics.ActionAdDisplaySuccess) Beacon::Beaconlytics.ActionAdDisplaySuccess(report);
}

void BeaconMaxSdk::OnAdDisplayFailedEvent(MediationAdFormat format, const MediationErrorInfo& error,
                                          const std::optional<MediationAdInfo>& info) {
    if (BeaconEnvironment::IsDevelopmentHost() || format == MediationAdFormat::Banner) return;
    const bool rewarded = format == MediationAdFormat::Rewarded;
    LogName(rewarded ? fmt::format(".OnAdDisplayFailedEventRewarded, code :  {}, description : {}", error.codeName,
                                   error.adLoadFailureInfo)
                     : fmt::format(".OnAdDisplayFailedEventInterstitial, code: {}, description: {}", error.codeName,
                                   error.adLoadFailureInfo));
    auto [onSuccess, onFail] = rewarded ? TakePair(_rewardedOnShowSuccess, _rewardedOnShowFail)
                                        : TakePair(_interstitialOnShowSuccess, _interstitialOnShowFail);
    // The caller is answered before any reporting, so code reached from onFail runs ahead of the
    // display key and the report. For an interstitial this answer is the last step.
    if (onFail) onFail(error.codeName + " : " + error.adLoadFailureInfo);
    if (!rewarded) return;

    // Without info the placement becomes "-", which keeps the key's number of parts:
    // "Beacon_Custom:MAX:AdDisplay:Rewarded:-:Fail".
    const std::string placement = info ? info->placement : NO_INFO;
    Beacon::ActionsAnalyticsAdDisplay.Raise(
        fmt::format("{}:{}:AdDisplay:Rewarded:{}:Fail", DISPLAY_KEY_LABEL, PLATFORM_NAME, placement));
    // The key above goes out either way; the detailed report is built only if the slot is set to
    // take it.
    if (!Beacon::Beaconlytics.ActionAdDisplayFail) return;
    AdDisplayFailReport report;
    report.platform = PLATFORM_NAME;
    report.adType = info ? info->adFormat : NO_INFO;
    report.adUnitId = info ? info->adUnitId : NO_INFO;
    report.placement = placement;
    report.network = info ? info->networkName : NO_INFO;
    report.networkPlacement = info ? info->networkPlacement : NO_INFO;
    report.dspName = info ? info->dspName : NO_INFO;
    report.creativeId = info ? info->creativeId : NO_INFO;
    // The waterfall's data is read from the error, not from the optional info, so these fields are
    // filled even when the info is absent.
    report.waterfallName = error.waterfallInfo.name;
    report.testName = error.waterfallInfo.testName;
    report.latency = error.waterfallInfo.latencyMs;
    report.errorCode = error.codeName;
    report.errorDescription = error.adLoadFailureInfo;
    Beacon::Beaconlytics.ActionAdDisplayFail(report);
}

// Handles every format, banners included, and leaves the callback pairs alone. Beaconlytics and
// attribution are served independently, each only if its slot is set.
void BeaconMaxSdk::OnAdRevenuePaidEvent(MediationAdFormat format, const MediationAdInfo& info) {
    if (BeaconEnvironment::IsDevelopmentHost()) return;
    LogName(fmt::format(".OnAdRevenuePaidEvent{} adInfo:{}", FormatWord(format), info.ToString()));
    const AdRevenueReport report = MakeRevenueReport(info);
    if (Beacon::Beaconlytics.ActionAdRevenueEarned) Beacon::Beaconlytics.ActionAdRevenueEarned(report);
    if (Beacon::ActionAttributionAdRevenueEventMaxSdk)
        Beacon::ActionAttributionAdRevenueEventMaxSdk(info.networkName, info.revenue, info.adFormat, info.adUnitId,
                                                      _countryCode, info.placement, REVENUE_CURRENCY);
}

void BeaconMaxSdk::OnAdHiddenEvent(MediationAdFormat format) {
    if (BeaconEnvironment::IsDevelopmentHost() || format == MediationAdFormat::Banner) return;
    if (format == MediationAdFormat::Interstitial) {
        LogName(".OnAdHiddenEventInterstitial");
        // Closing an interstitial is its success. If a display failure has already taken the pair,
        // nothing is called here.
        auto [onSuccess, onFail] = TakePair(_interstitialOnShowSuccess, _interstitialOnShowFail);
        if (onSuccess) onSuccess();
        return;
    }
    LogName(".OnAdHiddenEventRewarded");
    // Still set: no reward was granted, so closing it is a failure.
    auto [onSuccess, onFail] = TakePair(_rewardedOnShowSuccess, _rewardedOnShowFail);
    // A reward handled earlier has emptied the pair, so onFail is then empty and the normal close
    // after a reward passes silently.
    if (onFail) onFail(REWARDED_FAILSAFE_TEXT);
}

void BeaconMaxSdk::OnAdReceivedRewardEvent(const std::string& label, int amount) {
    if (BeaconEnvironment::IsDevelopmentHost()) return;
    LogName(fmt::format(".OnAdReceivedRewardEventRewarded, amount = {} name = {}", amount, label));
    // Taking the whole pair removes onFail too, which stops the hidden event that follows from
    // reporting a failure. The amount and label are logged but not given to the caller.
    auto [onSuccess, onFail] = TakePair(_rewardedOnShowSuccess, _rewardedOnShowFail);
    if (onSuccess) onSuccess();
}

// ---- Creation -------------------------------------------------------------------------------------

BeaconMaxSdk& AddBeaconMaxSdk(engine::GameObject& parent) {
    // The parent's transform places the new object below it in the same scene. Its name is also
    // the prefix of the adapter's log lines.
    engine::GameObject& object = parent.scene().CreateObject(BeaconMaxSdk::OBJECT_NAME, &parent.transform());
    return object.AddComponent<BeaconMaxSdk>();
}

}  // namespace beacon
