// TestConsentService: the stored answer, the first layer, and answers from the worker.
#include "platform/TestConsentService.h"

#include <algorithm>
#include <random>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "platform/TestConsentLayer.h"

namespace platform {

namespace {

void LogLine(std::string_view message) { engine::Log::Info(std::string("TestConsentService | ").append(message)); }

// A fresh user id at the service, as a real service makes one on the first launch. It is an outside
// identifier, not game state: it does not come from the game's seeded generator.
std::string NewControllerId() {
    std::random_device device;
    // Each draw gives 32 bits, so two are joined into one 64-bit half. The zero padding below
    // keeps the id at 32 hex digits: a half equal to 1 prints as fifteen zeros and a 1.
    const uint64_t high = (static_cast<uint64_t>(device()) << 32) | device();
    const uint64_t low = (static_cast<uint64_t>(device()) << 32) | device();
    return fmt::format("{:016x}{:016x}", high, low);
}

}  // namespace

std::vector<ConsentTemplate> TestConsentSettings::DefaultServices() {
    // The order matters beyond the display: LoadStored compares entries by position, so reordering
    // this list makes a stored answer invalid and the player is asked again. None of these is
    // essential, so refusing all leaves each one without consent.
    return {
        {"bQTbuxnTb", "GameAnalytics", "1.0.0", false},
        {"uNl9XGnZC", "Firebase", "1.0.0", false},
        {"ocv9HNX_g", "Facebook", "1.0.0", false},
        {"Gx9iMF__f", "AppsFlyer", "1.0.0", false},
        {"fHczTMzX8", "AppLovin MAX", "1.0.0", false},
        {"Bq7kLytc2", "Beaconlytics", "1.0.0", false},
    };
}

TestConsentPresentation TestConsentSettings::DefaultPresentation() {
    return engine::Application::isHeadless() ? TestConsentPresentation::Automatic : TestConsentPresentation::Window;
}

TestConsentService& TestConsentService::Create(const TestConsentSettings& settings) {
    engine::GameObject& object = engine::CreateGameObject(OBJECT_NAME);
    TestConsentService& service = object.AddComponent<TestConsentService>();
    // The component is built with default settings first and gets the caller's here, before Create
    // returns and initialize can be called.
    service.settings_ = settings;
    return service;
}

void TestConsentService::initialize(ReadyCallback onReady, ErrorCallback onError) {
    if (settings_.mode == TestConsentMode::Hang) {
        LogLine("initialize: configured to hang, no answer will come");
        return;
    }
    if (settings_.mode == TestConsentMode::Error) {
        LogLine("initialize: configured to fail: " + settings_.errorMessage);
        // The message is copied into the job, so a later SetSettings does not change the text of
        // an error that is already queued.
        if (onError) Schedule([onError = std::move(onError), message = settings_.errorMessage] { onError(message); });
        return;
    }
    ConsentReadyStatus status;
    // On success LoadStored fills both the consents and controllerId_. On failure it leaves both
    // alone, so the defaults and, if needed, a new id are set below.
    status.shouldCollectConsent = !LoadStored(status.consents);
    if (status.shouldCollectConsent) {
        status.consents = ConsentsFor(TestConsentAnswer::RefuseAll);
        // An id made here lives in memory until Decide stores it. Calling initialize again before
        // that keeps the same id.
        if (controllerId_.empty()) controllerId_ = NewControllerId();
    }
    LogLine(status.shouldCollectConsent ? "initialize: no stored answer, the first layer is needed"
                                        : "initialize: answering from the stored answer");
    if (onReady) Schedule([onReady = std::move(onReady), status = std::move(status)] { onReady(status); });
}

void TestConsentService::showFirstLayer(DismissCallback onDismiss) {
    // Both are tested because onDismiss may be empty while a layer is up. The onDismiss of a
    // refused second call is dropped without being called.
    if (dismissCallback_ || layer_) {
        LogLine("showFirstLayer: the layer is already up");
        return;
    }
    dismissCallback_ = std::move(onDismiss);
    if (settings_.presentation == TestConsentPresentation::Automatic) {
        LogLine("showFirstLayer: answering automatically");
        // The decision is made and stored within this call; the delay applies to onDismiss alone.
        Decide(settings_.automaticAnswer);
        return;
    }
    layer_ = engine::Ref<TestConsentLayer>(&TestConsentLayer::Create(*this));
    LogLine("showFirstLayer: the consent layer is shown");
}

void TestConsentService::OnLayerAnswered(TestConsentAnswer answer) {
    // The reference goes before the decision, so showFirstLayer can open a new layer afterwards
    // and OnDestroy does not try to close one that is already closing itself.
    layer_.Reset();
    Decide(answer);
}

void TestConsentService::Decide(TestConsentAnswer answer) {
    ConsentUserResponse response;
    response.consents = ConsentsFor(answer);
    // Covers showFirstLayer without a preceding initialize. It has to come before Store, which
    // writes controllerId_ along with the consents.
    if (controllerId_.empty()) controllerId_ = NewControllerId();
    response.controllerId = controllerId_;
    Store(response.consents);
    LogLine(answer == TestConsentAnswer::AcceptAll ? "the player accepted all" : "the player refused all");
    // Emptying the member ends the request, so the next showFirstLayer is accepted even though
    // this callback is still waiting for its frame. The answer is already saved by now and
    // survives a shutdown that drops the callback.
    DismissCallback callback = std::exchange(dismissCallback_, nullptr);
    if (callback) Schedule([callback = std::move(callback), response = std::move(response)] { callback(response); });
}

std::vector<ConsentServiceConsent> TestConsentService::ConsentsFor(TestConsentAnswer answer) const {
    std::vector<ConsentServiceConsent> consents;
    consents.reserve(settings_.services.size());
    for (const ConsentTemplate& service : settings_.services) {
        // With an essential service A and an optional B, RefuseAll gives true for A and false for
        // B, while AcceptAll gives true for both.
        const bool given = service.isEssential || answer == TestConsentAnswer::AcceptAll;
        consents.push_back({service.templateId, service.dataProcessor, given, service.version, service.isEssential});
    }
    return consents;
}

void TestConsentService::Store(const std::vector<ConsentServiceConsent>& consents) const {
    nlohmann::json stored;
    stored["settingsId"] = settings_.settingsId;
    stored["controllerId"] = controllerId_;
    nlohmann::json& list = stored["consents"] = nlohmann::json::array();
    // Names and the essential flag are not stored; LoadStored takes them from the current
    // settings, so they can change without asking the player again.
    for (const ConsentServiceConsent& consent : consents)
        list.push_back({{"templateId", consent.templateId}, {"version", consent.version}, {"status", consent.status}});
    engine::Preferences::SetString(PREFERENCE_KEY, stored.dump());
    engine::Preferences::Save();
}

bool TestConsentService::LoadStored(std::vector<ConsentServiceConsent>& out) {
    const std::string text = engine::Preferences::GetString(PREFERENCE_KEY);
    if (text.empty()) return false;
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and so fails the next check instead of throwing.
    const nlohmann::json stored = nlohmann::json::parse(text, nullptr, false);
    if (!stored.is_object() || !stored.contains("consents") || !stored["consents"].is_array()) {
        LogLine("the stored answer is unreadable: asking again");
        return false;
    }
    if (stored.value("settingsId", std::string()) != settings_.settingsId) return false;
    const nlohmann::json& list = stored["consents"];
    // A service added or a version changed since the answer: the player is asked again.
    if (list.size() != settings_.services.size()) return false;
    // Collected in a local list and moved to out at the end, so a mismatch halfway through leaves
    // the caller's list and controllerId_ unchanged.
    std::vector<ConsentServiceConsent> consents;
    for (size_t i = 0; i < list.size(); ++i) {
        const ConsentTemplate& service = settings_.services[i];
        const nlohmann::json& entry = list[i];
        if (!entry.is_object() || entry.value("templateId", std::string()) != service.templateId ||
            entry.value("version", std::string()) != service.version || !entry.contains("status") ||
            !entry["status"].is_boolean())
            return false;
        // A service that has become essential since the answer counts as given even if the player
        // had refused it.
        const bool given = service.isEssential || entry["status"].get<bool>();
        consents.push_back({service.templateId, service.dataProcessor, given, service.version, service.isEssential});
    }
    const std::string id = stored.value("controllerId", std::string());
    controllerId_ = id.empty() ? NewControllerId() : id;
    out = std::move(consents);
    return true;
}

void TestConsentService::Schedule(std::function<void()> give) {
    const engine::TimeState& time = engine::Engine::Current().time();
    // A negative delay counts as zero. At a real time of 10.0 s, a delay of 50 ms makes the answer
    // due at 10.05 s. The frame number is kept too, so even a zero delay waits for a later frame.
    const double delay = std::max(0, settings_.answerDelayMs) / 1000.0;
    due_.push_back(DueAnswer{time.unscaledTime + delay, time.frameCount, std::move(give)});
}

void TestConsentService::OnUpdate() {
    const engine::TimeState& time = engine::Engine::Current().time();
    // Frame times summed in double can fall a hair short of the due time.
    constexpr double TIME_EPSILON = 1e-6;
    // Decided in order and due after the same delay, so the first is always the earliest.
    while (!due_.empty()) {
        DueAnswer& next = due_.front();
        // With steps of 1/60 s and a delay of 50 ms, the third later frame lands exactly on the
        // due time. Without the tolerance, a rounding shortfall would push the answer to the
        // fourth.
        if (next.afterFrame >= time.frameCount || next.realTime > time.unscaledTime + TIME_EPSILON) return;
        // next refers into due_, so the job is moved out before the erase makes that reference
        // invalid. The queue no longer holds the entry while the callback runs.
        std::function<void()> give = std::move(next.give);
        due_.erase(due_.begin());
        worker_.RunAndWait(std::move(give));
    }
}

void TestConsentService::OnDestroy() {
    if (TestConsentLayer* layer = layer_.Get()) {
        layer_.Reset();
        // Detaching comes before Destroy because an unanswered layer answers RefuseAll in its own
        // OnDestroy. With the owner still set, that would store a refusal the player never gave.
        layer->Detach();
        dismissCallback_ = nullptr;
        if (!layer->gameObject().IsDestroyPending()) engine::Destroy(&layer->gameObject());
    }
    // Counted before the clear, then added to the number Stop() returns, so the log line covers
    // answers still waiting for their frame as well as those handed to the worker.
    const size_t undue = due_.size();
    due_.clear();
    if (const size_t dropped = undue + worker_.Stop())
        LogLine(fmt::format("destroyed with {} answer(s) pending: dropped", dropped));
}

}  // namespace platform
