// A local stand-in for an advertisement mediation service client: initialisation with a key and
// the user's privacy choices, a bottom banner, and interstitial and rewarded advertisements that
// are loaded per ad unit, queried for readiness and shown with a placement. Every callback comes
// from the service's worker thread.
//
// Implements: the set-up calls (initialize, user id, consent, do-not-sell, debugger), banners
// (create, extra parameter, background colour, show, destroy; state recorded, nothing drawn), the
// full-screen formats on TestAdService's on-screen panel, advertisement and error records with a
// waterfall, revenue reports, and a script per ad unit (load fill, no fill or error after a delay,
// display or display failure with or without the advertisement's record, initialisation delayed
// or never). An empty unit, or an unknown one when unscripted units are not served, fails its load.
// Deliberately not: banner refresh, frequency caps, ad expiry, custom data.
//
// Timing: every callback is given at a point fixed by the frames' times (TestAdService::CallLater),
// so the frame that sees it does not depend on how busy the machine is. A watched rewarded
// advertisement reports displayed, revenue paid, then (when closed) reward received and hidden;
// one closed before its countdown ended reports displayed, revenue paid and hidden.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/TestAdService.h"

namespace platform {

enum class MediationAdFormat : uint8_t { Banner, Interstitial, Rewarded };
// "BANNER" / "INTERSTITIAL" / "REWARDED": the format text of the advertisement records.
const char* MediationAdFormatName(MediationAdFormat format);

// One mediated network's answer to a load.
struct MediationNetworkResponse {
    std::string loadState;  // MEDIATION_LOAD_STATE_LOADED, or another state that did not fill
    std::string mediatedNetworkName;
    int64_t latencyMs = 0;
};
inline constexpr const char* MEDIATION_LOAD_STATE_LOADED = "loaded";
inline constexpr const char* MEDIATION_LOAD_STATE_NO_FILL = "no_fill";

struct MediationWaterfallInfo {
    std::string name;
    std::string testName;
    int64_t latencyMs = 0;
    std::vector<MediationNetworkResponse> networkResponses;
};

// What the service tells about a loaded advertisement.
struct MediationAdInfo {
    std::string adUnitId;
    std::string adFormat;  // MediationAdFormatName
    std::string networkName;
    std::string networkPlacement;
    std::string placement;  // the placement it was shown with; empty before it is shown
    std::string creativeId;
    double revenue = 0;
    std::string revenuePrecision;
    std::string dspName;
    MediationWaterfallInfo waterfallInfo;

    // A one-line text form for logs (no personal data in it).
    std::string ToString() const;
};

struct MediationErrorInfo {
    std::string codeName;           // e.g. "NoFill", "InvalidAdUnitId", "AdDisplayFailed"
    std::string adLoadFailureInfo;  // the service's description
    MediationWaterfallInfo waterfallInfo;
};

// The service's callbacks. All run on the service's worker thread, one at a time, while the
// service's listener lock is held: keep them short (hand the work to the main thread) and do not
// add or remove listeners from inside one.
class IMediationListener {
public:
    virtual ~IMediationListener() = default;
    virtual void OnSdkInitialized(const std::string& countryCode) = 0;
    virtual void OnAdLoaded(MediationAdFormat format, const MediationAdInfo& info) = 0;
    virtual void OnAdLoadFailed(MediationAdFormat format, const std::string& adUnitId, const MediationErrorInfo& error) = 0;
    virtual void OnAdDisplayed(MediationAdFormat format, const MediationAdInfo& info) = 0;
    // `info` is empty when the failure came without the advertisement's record.
    virtual void OnAdDisplayFailed(MediationAdFormat format, const MediationErrorInfo& error,
                                   const std::optional<MediationAdInfo>& info) = 0;
    virtual void OnAdClicked(MediationAdFormat format, const MediationAdInfo& info) = 0;
    virtual void OnAdRevenuePaid(MediationAdFormat format, const MediationAdInfo& info) = 0;
    virtual void OnAdReviewCreativeIdGenerated(MediationAdFormat format, const std::string& creativeId,
                                               const MediationAdInfo& info) = 0;
    virtual void OnAdHidden(MediationAdFormat format, const MediationAdInfo& info) = 0;
    // Rewarded only.
    virtual void OnAdReceivedReward(const std::string& label, int amount, const MediationAdInfo& info) = 0;
    // Banner only.
    virtual void OnAdExpanded(const MediationAdInfo& info) = 0;
    virtual void OnAdCollapsed(const MediationAdInfo& info) = 0;
};

enum class TestMediationLoad : uint8_t {
    Fill,    // the load succeeds
    NoFill,  // no advertisement: loadFailed "NoFill"
    Error,   // the request fails: loadFailed "NetworkError"
};
enum class TestMediationDisplay : uint8_t {
    Show,             // the on-screen test advertisement; its outcome depends on how it is closed
    Fail,             // displayFailed with the advertisement's record
    FailWithoutInfo,  // displayFailed without it
};

// How one ad unit behaves.
struct TestMediationUnitScript {
    TestMediationLoad load = TestMediationLoad::Fill;
    int loadDelayMs = 200;
    TestMediationDisplay display = TestMediationDisplay::Show;
    double revenue = 0.012;  // per display, in dollars
};

struct TestMediationSettings {
    TestMediationUnitScript defaultUnit;  // units without a script of their own
    bool serveUnscriptedUnits = true;     // false: a unit without a script is unknown and fails its load
    int initializeDelayMs = 300;          // from initialize to onSdkInitialized; negative: never
    std::string countryCode = "DE";
    float countdownSeconds = 5.0f;  // real time a rewarded advertisement must stay up to earn its reward
    int answerDelayMs = 100;        // real time from an event on screen to its callback
    std::string rewardLabel = "Reward";
    int rewardAmount = 1;
};
// The settings that behave like the ads layer's test advertisement settings: Fill shows, NoFill
// has no fill, Fail fails to display; countdown and delay carried over.
TestMediationSettings MediationSettingsFor(const TestAdSettings& ads);

enum class BannerPosition : uint8_t { BottomCenter, TopCenter };

// A banner as the service holds it.
struct TestBannerState {
    BannerPosition position = BannerPosition::BottomCenter;
    bool created = false;  // extra parameters and the colour may be set before the banner is created
    bool loaded = false;
    bool visible = false;
    std::map<std::string, std::string> extraParameters;
    glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 0.0f};
};

// Used on the main thread of the engine that is current when it is created, which must outlive
// it. Destruction joins the worker: callbacks not yet given are dropped, an advertisement on screen
// is taken away.
class TestMediationService {
public:
    explicit TestMediationService(TestMediationSettings settings = {});
    ~TestMediationService();
    TestMediationService(const TestMediationService&) = delete;
    TestMediationService& operator=(const TestMediationService&) = delete;

    const TestMediationSettings& settings() const { return settings_; }
    // Applies to loads, shows and initialisations from now on.
    void SetSettings(const TestMediationSettings& settings);
    // Gives `adUnitId` its own behaviour (it also becomes a known unit).
    void ScriptUnit(const std::string& adUnitId, const TestMediationUnitScript& script);

    // Safe from any thread. Removing waits for a callback in progress, after which the listener
    // is never called again.
    void AddListener(IMediationListener& listener);
    void RemoveListener(IMediationListener& listener);

    // ---- Set-up -----------------------------------------------------------------------------------
    // Starts the initialisation; onSdkInitialized follows after the configured delay (or never).
    // Loads before the first Initialize fail with "SdkNotInitialized".
    void Initialize(const std::string& sdkKey);
    void SetUserId(const std::string& userId);
    void SetHasUserConsent(bool consent);
    void SetDoNotSell(bool doNotSell);
    void ShowMediationDebugger();

    bool initializeCalled() const { return initializeCalled_; }
    const std::string& sdkKey() const { return sdkKey_; }
    const std::string& userId() const { return userId_; }
    std::optional<bool> hasUserConsent() const { return hasUserConsent_; }
    std::optional<bool> doNotSell() const { return doNotSell_; }
    int debuggerShownCount() const { return debuggerShownCount_; }

    // ---- Banner -----------------------------------------------------------------------------------
    // Loads a banner for the unit (loaded or loadFailed follows); it stays hidden until shown.
    void CreateBanner(const std::string& adUnitId, BannerPosition position);
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value);
    void SetBannerBackgroundColor(const std::string& adUnitId, glm::vec4 color);
    void ShowBanner(const std::string& adUnitId);
    void DestroyBanner(const std::string& adUnitId);
    // The banner of the unit, or empty when none was created (or it was destroyed).
    std::optional<TestBannerState> banner(const std::string& adUnitId) const;

    // ---- Interstitial and rewarded ------------------------------------------------------------------
    void LoadInterstitial(const std::string& adUnitId) { Load(MediationAdFormat::Interstitial, adUnitId); }
    bool IsInterstitialReady(const std::string& adUnitId) const { return IsReady(MediationAdFormat::Interstitial, adUnitId); }
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {}) {
        Show(MediationAdFormat::Interstitial, adUnitId, placement);
    }
    void LoadRewarded(const std::string& adUnitId) { Load(MediationAdFormat::Rewarded, adUnitId); }
    bool IsRewardedReady(const std::string& adUnitId) const { return IsReady(MediationAdFormat::Rewarded, adUnitId); }
    void ShowRewarded(const std::string& adUnitId, const std::string& placement) {
        Show(MediationAdFormat::Rewarded, adUnitId, placement);
    }

    // Forgets the interstitial and rewarded advertisements loaded and not yet shown, as if they had
    // expired: the next readiness query finds none. Loads in flight start again under the scripts
    // as they are now, so that new settings apply to every answer from now on.
    void ExpireLoadedAds();

    // The on-screen advertisement's service (tests and the bot find its panel through TestAdPanel).
    TestAdService& display() { return *display_; }
    // The thread every callback runs on, once it has started.
    std::thread::id workerThreadId() const { return display_->workerThreadId(); }
    // Callbacks decided and not yet given.
    size_t pendingCallbackCount() const { return display_->pendingAnswerCount(); }

private:
    enum class UnitStage : uint8_t { Idle, Loading, Ready };
    struct UnitState {
        MediationAdFormat format = MediationAdFormat::Rewarded;
        std::string adUnitId;
        UnitStage stage = UnitStage::Idle;
        MediationAdInfo ad;       // the loaded advertisement while Ready
        uint64_t generation = 0;  // of the load in flight; a load restarted since answers nothing
    };
    void Load(MediationAdFormat format, const std::string& adUnitId);
    // Starts (or restarts) the unit's load as `script` says.
    void ScheduleLoad(MediationAdFormat format, const std::string& adUnitId, const TestMediationUnitScript& script);
    bool IsReady(MediationAdFormat format, const std::string& adUnitId) const;
    void Show(MediationAdFormat format, const std::string& adUnitId, const std::string& placement);
    // The unit's script, or empty for an unknown unit.
    std::optional<TestMediationUnitScript> ScriptFor(const std::string& adUnitId) const;
    MediationAdInfo MakeAdInfo(MediationAdFormat format, const std::string& adUnitId,
                               const TestMediationUnitScript& script);
    MediationErrorInfo MakeError(const std::string& codeName, const std::string& description, int64_t latencyMs) const;
    void LoadFailLater(MediationAdFormat format, const std::string& adUnitId, MediationErrorInfo error, int delayMs);
    void DisplayFailLater(MediationAdFormat format, MediationErrorInfo error, std::optional<MediationAdInfo> info);
    // Calls every listener on the worker (from a job given by the display service).
    template <class Fn>
    void Notify(Fn&& fn);
    static std::string UnitKey(MediationAdFormat format, const std::string& adUnitId);

    TestMediationSettings settings_;
    std::map<std::string, TestMediationUnitScript> scripts_;
    bool initializeCalled_ = false;
    std::string sdkKey_;
    std::string userId_;
    std::optional<bool> hasUserConsent_;
    std::optional<bool> doNotSell_;
    int debuggerShownCount_ = 0;
    uint64_t nextCreative_ = 0;

    mutable std::mutex unitsMutex_;  // the worker marks loads done
    std::map<std::string, UnitState> units_;
    std::map<std::string, TestBannerState> banners_;

    std::mutex listenersMutex_;
    std::vector<IMediationListener*> listeners_;

    std::unique_ptr<TestAdService> display_;  // last: its worker is joined before the rest goes
};

}  // namespace platform
