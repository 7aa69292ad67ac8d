// TestMediationService: per-unit loads and shows, banners, and callbacks from the worker.
#include "platform/TestMediationService.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/Log.h"
#include "platform/TestAdPanel.h"

namespace platform {

namespace {

constexpr const char* NETWORK_NAME = "TestNetwork";
constexpr const char* LOSING_NETWORK_NAME = "TestBackfillNetwork";
constexpr const char* WATERFALL_NAME = "Default Waterfall";
constexpr const char* WATERFALL_TEST_NAME = "Control";
constexpr const char* REVENUE_PRECISION = "exact";
constexpr const char* DSP_NAME = "TestDsp";
constexpr double BANNER_REVENUE = 0.0004;

void LogLine(std::string_view message) { engine::Log::Info(std::string("TestMediationService | ").append(message)); }

// Any format other than Rewarded maps to Interstitial, Banner included. Show is the one caller,
// and the public wrappers pass it just the two full-screen formats.
AdKind KindOf(MediationAdFormat format) {
    return format == MediationAdFormat::Rewarded ? AdKind::Rewarded : AdKind::Interstitial;
}

}  // namespace

const char* MediationAdFormatName(MediationAdFormat format) {
    switch (format) {
        case MediationAdFormat::Banner: return "BANNER";
        case MediationAdFormat::Interstitial: return "INTERSTITIAL";
        case MediationAdFormat::Rewarded: return "REWARDED";
    }
    // Reached when the value matches none of the enumerators, for example after a cast from an
    // integer.
    return "UNKNOWN";
}

// The separator is empty while nothing has been appended, so the list has no leading comma. A fill
// after 200 ms reads "TestBackfillNetwork:no_fill:100ms, TestNetwork:loaded:100ms".
std::string MediationAdInfo::ToString() const {
    std::string responses;
    for (const MediationNetworkResponse& response : waterfallInfo.networkResponses)
        responses += fmt::format("{}{}:{}:{}ms", responses.empty() ? "" : ", ", response.mediatedNetworkName,
                                 response.loadState, response.latencyMs);
    return fmt::format(
        "[adUnitId: {}, format: {}, network: {}, networkPlacement: {}, placement: {}, creativeId: {}, revenue: {}, "
        "revenuePrecision: {}, dsp: {}, waterfall: {} ({}, {}ms: {})]",
        adUnitId, adFormat, networkName, networkPlacement, placement, creativeId, revenue, revenuePrecision, dspName,
        waterfallInfo.name, waterfallInfo.testName, waterfallInfo.latencyMs, responses);
}

// Modes other than NoFill and Fail keep the defaults, a load that fills and a display that shows.
// Just the default unit is changed, so units given a script through ScriptUnit do not follow the
// mode.
TestMediationSettings MediationSettingsFor(const TestAdSettings& ads) {
    TestMediationSettings settings;
    settings.countdownSeconds = ads.countdownSeconds;
    settings.answerDelayMs = ads.answerDelayMs;
    if (ads.mode == TestAdMode::NoFill) settings.defaultUnit.load = TestMediationLoad::NoFill;
    if (ads.mode == TestAdMode::Fail) settings.defaultUnit.display = TestMediationDisplay::Fail;
    return settings;
}

// The display service is built from settings_, not from the parameter, which has been moved from
// by then. This relies on settings_ being declared before display_. Its mode is fixed to Fill
// because no fill and display failure are decided here from the unit scripts.
TestMediationService::TestMediationService(TestMediationSettings settings)
    : settings_(std::move(settings)),
      display_(std::make_unique<TestAdService>(
          TestAdSettings{TestAdMode::Fill, settings_.countdownSeconds, settings_.answerDelayMs})) {}

TestMediationService::~TestMediationService() {
    // Joins the worker first, so no callback runs into the members going away below.
    display_.reset();
}

// Countdown and answer delay are passed on as well, since the display service holds its own
// settings. Jobs already queued keep the delay they were queued with.
void TestMediationService::SetSettings(const TestMediationSettings& settings) {
    settings_ = settings;
    display_->SetSettings(TestAdSettings{TestAdMode::Fill, settings_.countdownSeconds, settings_.answerDelayMs});
}

// Replaces an earlier script for the unit. A load in flight keeps the outcome and delay it started
// with, but the display part is looked up in Show, so it also applies to an advertisement already
// loaded.
void TestMediationService::ScriptUnit(const std::string& adUnitId, const TestMediationUnitScript& script) {
    scripts_[adUnitId] = script;
}

// Adding the same listener twice keeps one entry, so it hears each callback once. The pointer is
// not owned: the listener must be removed before it is destroyed.
void TestMediationService::AddListener(IMediationListener& listener) {
    std::lock_guard lock(listenersMutex_);
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) listeners_.push_back(&listener);
}

// Notify holds the same mutex during the callbacks, which is what makes this wait. The mutex is
// not recursive, so a call from inside a callback would lock it a second time on the same thread.
void TestMediationService::RemoveListener(IMediationListener& listener) {
    std::lock_guard lock(listenersMutex_);
    std::erase(listeners_, &listener);
}

// Callers let go of unitsMutex_ before coming here, so a listener may ask for readiness from its
// callback without a deadlock. Keep that order in new jobs.
template <class Fn>
void TestMediationService::Notify(Fn&& fn) {
    std::lock_guard lock(listenersMutex_);
    for (IMediationListener* listener : listeners_) fn(*listener);
}

// The format is part of the key, so one id loaded as interstitial and as rewarded has two separate
// states, such as "REWARDED/abc" and "INTERSTITIAL/abc". Scripts are keyed by the id alone and are
// shared by both.
std::string TestMediationService::UnitKey(MediationAdFormat format, const std::string& adUnitId) {
    return std::string(MediationAdFormatName(format)) + "/" + adUnitId;
}

// ---- Set-up ---------------------------------------------------------------------------------------

void TestMediationService::Initialize(const std::string& sdkKey) {
    // Set at the call, not when the callback is given, so loads are accepted from here on even if
    // the scripted initialisation never finishes.
    initializeCalled_ = true;
    sdkKey_ = sdkKey;  // a secret: never logged
    if (settings_.initializeDelayMs < 0) {
        LogLine("initialize: the initialisation never finishes (scripted)");
        return;
    }
    LogLine(fmt::format("initialize: finishing in {} ms", settings_.initializeDelayMs));
    // The country is copied into the job now, so a later SetSettings does not change the answer
    // already on its way.
    display_->CallLater(
        [this, country = settings_.countryCode] { Notify([&](IMediationListener& l) { l.OnSdkInitialized(country); }); },
        settings_.initializeDelayMs);
}

void TestMediationService::SetUserId(const std::string& userId) { userId_ = userId; }
// The optional tells a choice never made from an explicit false; the same holds for do-not-sell.
void TestMediationService::SetHasUserConsent(bool consent) { hasUserConsent_ = consent; }
void TestMediationService::SetDoNotSell(bool doNotSell) { doNotSell_ = doNotSell; }

void TestMediationService::ShowMediationDebugger() {
    ++debuggerShownCount_;
    LogLine("mediation debugger requested (nothing to show here)");
}

// ---- Records --------------------------------------------------------------------------------------

std::optional<TestMediationUnitScript> TestMediationService::ScriptFor(const std::string& adUnitId) const {
    // A unit's own script wins even when unscripted units are not served. An empty result means
    // the unit is unknown, which Load and CreateBanner turn into "InvalidAdUnitId".
    if (auto it = scripts_.find(adUnitId); it != scripts_.end()) return it->second;
    if (settings_.serveUnscriptedUnits) return settings_.defaultUnit;
    return std::nullopt;
}

// Called while a job is being built, on the thread that asks for the load or show and not on the
// worker, so nextCreative_ needs no lock. Each call uses up a number, the first giving
// "creative-1".
MediationAdInfo TestMediationService::MakeAdInfo(MediationAdFormat format, const std::string& adUnitId,
                                                 const TestMediationUnitScript& script) {
    MediationAdInfo info;
    info.adUnitId = adUnitId;
    info.adFormat = MediationAdFormatName(format);
    info.networkName = NETWORK_NAME;
    info.networkPlacement = "test_" + adUnitId;
    info.creativeId = fmt::format("creative-{}", ++nextCreative_);
    // A banner's revenue is fixed and the script's value is ignored for it.
    info.revenue = format == MediationAdFormat::Banner ? BANNER_REVENUE : script.revenue;
    info.revenuePrecision = REVENUE_PRECISION;
    info.dspName = DSP_NAME;
    // A negative delay counts as zero. The second response gets what is left after halving, so the
    // two add up to the total: 201 ms splits into 100 and 101.
    const int64_t latency = std::max(0, script.loadDelayMs);
    // A network that did not fill before the one that did, as a waterfall usually reads.
    info.waterfallInfo = {WATERFALL_NAME,
                          WATERFALL_TEST_NAME,
                          latency,
                          {{MEDIATION_LOAD_STATE_NO_FILL, LOSING_NETWORK_NAME, latency / 2},
                           {MEDIATION_LOAD_STATE_LOADED, NETWORK_NAME, latency - latency / 2}}};
    return info;
}

// The list of network responses stays empty in an error, and a negative latency is reported as
// zero.
MediationErrorInfo TestMediationService::MakeError(const std::string& codeName, const std::string& description,
                                                   int64_t latencyMs) const {
    MediationErrorInfo error;
    error.codeName = codeName;
    error.adLoadFailureInfo = description;
    error.waterfallInfo = {WATERFALL_NAME, WATERFALL_TEST_NAME, std::max<int64_t>(0, latencyMs), {}};
    return error;
}

// Leaves units_ untouched, so it suits loads refused before they start and banners, which have no
// unit state. A full-screen load that did start must fail through ScheduleLoad, which also resets
// the stage. Even with a delay of 0 the answer goes through the worker, never from inside the
// caller.
void TestMediationService::LoadFailLater(MediationAdFormat format, const std::string& adUnitId,
                                         MediationErrorInfo error, int delayMs) {
    LogLine(fmt::format("{} load for '{}' fails: {}", MediationAdFormatName(format), adUnitId, error.codeName));
    display_->CallLater(
        [this, format, adUnitId, error = std::move(error)] {
            Notify([&](IMediationListener& l) { l.OnAdLoadFailed(format, adUnitId, error); });
        },
        delayMs);
}

// Does not lock unitsMutex_, because Show calls it once with that mutex held.
void TestMediationService::DisplayFailLater(MediationAdFormat format, MediationErrorInfo error,
                                            std::optional<MediationAdInfo> info) {
    LogLine(fmt::format("{} display fails: {}", MediationAdFormatName(format), error.codeName));
    display_->CallLater(
        [this, format, error = std::move(error), info = std::move(info)] {
            Notify([&](IMediationListener& l) { l.OnAdDisplayFailed(format, error, info); });
        },
        settings_.answerDelayMs);
}

// ---- Interstitial and rewarded --------------------------------------------------------------------

void TestMediationService::Load(MediationAdFormat format, const std::string& adUnitId) {
    // Checked before initialisation, so an empty id gives "InvalidAdUnitId" even when Initialize
    // was never called.
    if (adUnitId.empty()) {
        LoadFailLater(format, adUnitId, MakeError("InvalidAdUnitId", "The ad unit id is empty", 0), 0);
        return;
    }
    if (!initializeCalled_) {
        LoadFailLater(format, adUnitId, MakeError("SdkNotInitialized", "Initialize the service before loading", 0), 0);
        return;
    }
    const std::optional<TestMediationUnitScript> script = ScriptFor(adUnitId);
    if (!script) {
        LoadFailLater(format, adUnitId, MakeError("InvalidAdUnitId", "Unknown ad unit id '" + adUnitId + "'", 0), 0);
        return;
    }
    {
        std::lock_guard lock(unitsMutex_);
        UnitState& unit = units_[UnitKey(format, adUnitId)];
        // The second request gets no answer of its own; the load in flight answers once for both.
        if (unit.stage == UnitStage::Loading) {
            LogLine(fmt::format("{} load for '{}' already in progress", MediationAdFormatName(format), adUnitId));
            return;
        }
        // The job takes a copy of the stored record, so Show can move the original away before the
        // job runs. No new load starts and the creative id stays the same.
        if (unit.stage == UnitStage::Ready) {
            // Already loaded: told again at once.
            display_->CallLater([this, format, info = unit.ad] {
                Notify([&](IMediationListener& l) { l.OnAdLoaded(format, info); });
            }, 0);
            return;
        }
    }
    // Outside the block above because ScheduleLoad locks unitsMutex_ itself.
    ScheduleLoad(format, adUnitId, *script);
}

// Marks the unit as loading, then queues one job that settles it as Ready or Idle and tells the
// listeners. Outcome, delay and record are fixed now from the script; the job decides just whether
// it is still current.
void TestMediationService::ScheduleLoad(MediationAdFormat format, const std::string& adUnitId,
                                        const TestMediationUnitScript& script) {
    const std::string key = UnitKey(format, adUnitId);
    uint64_t generation = 0;
    {
        std::lock_guard lock(unitsMutex_);
        UnitState& unit = units_[key];
        unit.format = format;
        unit.adUnitId = adUnitId;
        unit.stage = UnitStage::Loading;
        // Each start takes a new number and its job carries it. If load 1 is restarted as 2 by
        // ExpireLoadedAds, job 1 finds 2 in the unit and returns silently, so listeners get one
        // answer.
        generation = ++unit.generation;
    }
    const int delayMs = std::max(0, script.loadDelayMs);
    if (script.load != TestMediationLoad::Fill) {
        const bool noFill = script.load == TestMediationLoad::NoFill;
        MediationErrorInfo error = noFill ? MakeError("NoFill", "No advertisement is available", delayMs)
                                          : MakeError("NetworkError", "The ad request failed", delayMs);
        LogLine(fmt::format("{} load for '{}' fails in {} ms: {}", MediationAdFormatName(format), adUnitId, delayMs,
                            error.codeName));
        display_->CallLater(
            [this, format, key, adUnitId, generation, error = std::move(error)] {
                {
                    std::lock_guard lock(unitsMutex_);
                    UnitState& unit = units_[key];
                    if (unit.generation != generation) return;  // restarted meanwhile
                    // Set before the listeners are told, so a new load made in response to the
                    // failure starts instead of counting as already in progress.
                    unit.stage = UnitStage::Idle;
                }
                Notify([&](IMediationListener& l) { l.OnAdLoadFailed(format, adUnitId, error); });
            },
            delayMs);
        return;
    }
    LogLine(fmt::format("{} load for '{}': filled in {} ms", MediationAdFormatName(format), adUnitId, delayMs));
    display_->CallLater(
        [this, format, key, generation, info = MakeAdInfo(format, adUnitId, script)] {
            {
                std::lock_guard lock(unitsMutex_);
                UnitState& unit = units_[key];
                if (unit.generation != generation) return;  // restarted meanwhile
                // Stage and record change under one lock, so Show cannot find a Ready unit without
                // its advertisement.
                unit.stage = UnitStage::Ready;
                unit.ad = info;
            }
            Notify([&](IMediationListener& l) { l.OnAdLoaded(format, info); });
        },
        delayMs);
}

bool TestMediationService::IsReady(MediationAdFormat format, const std::string& adUnitId) const {
    std::lock_guard lock(unitsMutex_);
    // Uses find so that asking about a unit never loaded adds no entry for it.
    auto it = units_.find(UnitKey(format, adUnitId));
    return it != units_.end() && it->second.stage == UnitStage::Ready;
}

// Takes the loaded advertisement out of the unit first and decides afterwards whether it can be
// displayed. It is therefore spent even when the display fails, and the unit needs another load.
void TestMediationService::Show(MediationAdFormat format, const std::string& adUnitId, const std::string& placement) {
    MediationAdInfo info;
    {
        // Check and removal share one lock, so the worker cannot change the unit between them.
        std::lock_guard lock(unitsMutex_);
        auto it = units_.find(UnitKey(format, adUnitId));
        if (it == units_.end() || it->second.stage != UnitStage::Ready) {
            DisplayFailLater(format, MakeError("AdNotReady", "No loaded advertisement for '" + adUnitId + "'", 0),
                             std::nullopt);
            return;
        }
        info = std::move(it->second.ad);
        it->second.ad = {};
        it->second.stage = UnitStage::Idle;  // shown once; load again for the next one
    }
    info.placement = placement;
    // Looked up again, so the display outcome follows the script as it is now, not as it was at
    // load time. The fallback covers a unit that became unknown since, when settings stopped
    // serving unscripted units.
    const TestMediationUnitScript script = ScriptFor(adUnitId).value_or(settings_.defaultUnit);
    const int64_t latency = info.waterfallInfo.latencyMs;
    if (script.display != TestMediationDisplay::Show) {
        // Decides whether the listeners get the advertisement's record or an empty one with the
        // failure.
        const bool withInfo = script.display == TestMediationDisplay::Fail;
        DisplayFailLater(format, MakeError("AdDisplayFailed", "The advertisement could not be displayed", latency),
                         withInfo ? std::optional<MediationAdInfo>(info) : std::nullopt);
        return;
    }
    if (display_->isShowing()) {
        DisplayFailLater(format, MakeError("FullscreenAdAlreadyShowing", "Another advertisement is on screen", latency),
                         info);
        return;
    }
    display_->Show(KindOf(format), placement, [this, format, info](bool rewardEarned) {
        // On the worker, once the panel was closed: the reward first, then hidden.
        if (format == MediationAdFormat::Rewarded && rewardEarned) {
            Notify([&](IMediationListener& l) {
                l.OnAdReceivedReward(settings_.rewardLabel, settings_.rewardAmount, info);
            });
        }
        Notify([&](IMediationListener& l) { l.OnAdHidden(format, info); });
    });
    // Both reports sit in one job, which keeps displayed ahead of revenue paid.
    display_->CallLater(
        [this, format, info] {
            Notify([&](IMediationListener& l) { l.OnAdDisplayed(format, info); });
            Notify([&](IMediationListener& l) { l.OnAdRevenuePaid(format, info); });
        },
        settings_.answerDelayMs);
}

// Ready units go back to Idle without a callback. Loading units are only collected under the lock
// and restarted after it is released, since ScheduleLoad takes the same mutex. Their full delay
// runs again from now.
void TestMediationService::ExpireLoadedAds() {
    std::vector<std::pair<MediationAdFormat, std::string>> restart;
    {
        std::lock_guard lock(unitsMutex_);
        for (auto& entry : units_) {
            UnitState& unit = entry.second;
            if (unit.stage == UnitStage::Ready) {
                unit.stage = UnitStage::Idle;
                unit.ad = {};
            } else if (unit.stage == UnitStage::Loading) {
                // The id comes from the state because the map key also holds the format.
                restart.emplace_back(unit.format, unit.adUnitId);
            }
        }
    }
    for (const auto& [format, adUnitId] : restart)
        ScheduleLoad(format, adUnitId, ScriptFor(adUnitId).value_or(settings_.defaultUnit));
}

// ---- Banner ---------------------------------------------------------------------------------------

void TestMediationService::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    if (adUnitId.empty() || !initializeCalled_ || !ScriptFor(adUnitId)) {
        // In this branch a non-empty id with Initialize already called can only be an unknown
        // unit. "SdkNotInitialized" is thus left for a non-empty id before Initialize, the same
        // order of checks as in Load.
        const char* code = adUnitId.empty() || initializeCalled_ ? "InvalidAdUnitId" : "SdkNotInitialized";
        LoadFailLater(MediationAdFormat::Banner, adUnitId, MakeError(code, "The banner cannot be loaded", 0), 0);
        return;
    }
    const TestMediationUnitScript script = *ScriptFor(adUnitId);
    {
        std::lock_guard lock(unitsMutex_);
        // Keeps the extra parameters and colour set earlier for this id. The banner counts as
        // created even if its load then fails; banner() returns it with loaded still false.
        TestBannerState& banner = banners_[adUnitId];
        banner.position = position;
        banner.created = true;
    }
    if (script.load != TestMediationLoad::Fill) {
        LoadFailLater(MediationAdFormat::Banner, adUnitId,
                      MakeError(script.load == TestMediationLoad::NoFill ? "NoFill" : "NetworkError",
                                "The banner cannot be loaded", script.loadDelayMs),
                      script.loadDelayMs);
        return;
    }
    LogLine("banner created for '" + adUnitId + "'");
    display_->CallLater(
        [this, adUnitId, info = MakeAdInfo(MediationAdFormat::Banner, adUnitId, script)] {
            {
                std::lock_guard lock(unitsMutex_);
                auto it = banners_.find(adUnitId);
                // The entry can exist again without being created, when a parameter or colour was
                // set after the banner was destroyed.
                if (it == banners_.end() || !it->second.created) return;  // destroyed meanwhile
                it->second.loaded = true;
            }
            Notify([&](IMediationListener& l) { l.OnAdLoaded(MediationAdFormat::Banner, info); });
        },
        script.loadDelayMs);
}

void TestMediationService::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                                   const std::string& value) {
    std::lock_guard lock(unitsMutex_);
    // Adds an entry with created still false when there is no banner yet. banner() and ShowBanner
    // treat such an entry as absent.
    banners_[adUnitId].extraParameters[key] = value;
}

void TestMediationService::SetBannerBackgroundColor(const std::string& adUnitId, glm::vec4 color) {
    std::lock_guard lock(unitsMutex_);
    banners_[adUnitId].backgroundColor = color;
}

void TestMediationService::ShowBanner(const std::string& adUnitId) {
    std::optional<TestMediationUnitScript> script = ScriptFor(adUnitId);
    std::lock_guard lock(unitsMutex_);
    auto it = banners_.find(adUnitId);
    // A banner already visible is left alone, so repeated calls do not report revenue again.
    if (it == banners_.end() || !it->second.created || it->second.visible) return;
    it->second.visible = true;
    LogLine("banner shown for '" + adUnitId + "'");
    // Revenue is reported if the banner is loaded at this moment. The script test also guards the
    // dereference below, as the unit may have become unknown since creation.
    if (!it->second.loaded || !script) return;
    display_->CallLater(
        [this, info = MakeAdInfo(MediationAdFormat::Banner, adUnitId, *script)] {
            Notify([&](IMediationListener& l) { l.OnAdRevenuePaid(MediationAdFormat::Banner, info); });
        },
        settings_.answerDelayMs);
}

// Drops parameters and colour along with the banner. A load in flight then finds no entry and
// gives no answer.
void TestMediationService::DestroyBanner(const std::string& adUnitId) {
    std::lock_guard lock(unitsMutex_);
    auto it = banners_.find(adUnitId);
    if (it == banners_.end()) return;
    // Read before the erase, which invalidates the iterator. An entry that held just parameters or
    // a colour goes without a log line.
    const bool created = it->second.created;
    banners_.erase(it);
    if (created) LogLine("banner destroyed for '" + adUnitId + "'");
}

std::optional<TestBannerState> TestMediationService::banner(const std::string& adUnitId) const {
    std::lock_guard lock(unitsMutex_);
    auto it = banners_.find(adUnitId);
    if (it == banners_.end() || !it->second.created) return std::nullopt;
    // Returns a copy made under the lock, so the caller can read it while the worker marks the
    // banner loaded.
    return it->second;
}

}  // namespace platform
