// A local stand-in for a consent-management service: on the first launch it asks the player which
// services may collect data (a consent layer in the window, a configured automatic answer
// headless), keeps the answer in the preferences and gives it from there on later launches.
// Answers come from a worker thread, as a real service's do.
//
// Timing: an answer is due a delay of the engine's real time after it was decided, and is given in
// the first later frame whose real time has reached that point; the main thread waits there for the
// worker to give it, so the frame that sees an answer depends on the frames' times only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "platform/WorkerThread.h"

namespace platform {

class TestConsentLayer;

// One service of the consent configuration as the player answered for it.
struct ConsentServiceConsent {
    std::string templateId;
    std::string dataProcessor;  // the service's name
    bool status = false;        // consent given
    std::string version;
    bool isEssential = false;   // always given; the player cannot refuse it
};

struct ConsentReadyStatus {
    bool shouldCollectConsent = false;  // no stored answer: the first layer must be shown
    std::vector<ConsentServiceConsent> consents;
};

struct ConsentUserResponse {
    std::vector<ConsentServiceConsent> consents;
    std::string controllerId;
};

// US privacy data of the user.
struct ConsentUspData {
    bool optedOut = false;  // the user opted out of the sale of personal data
};

// A service of the configuration: what the layer lists.
struct ConsentTemplate {
    std::string templateId;
    std::string dataProcessor;
    std::string version = "1.0.0";
    bool isEssential = false;
};

enum class TestConsentMode : uint8_t {
    Answer,  // behaves as the real service
    Error,   // initialisation fails with errorMessage
    Hang,    // initialisation never answers
};

// How the first layer is answered.
enum class TestConsentPresentation : uint8_t {
    Automatic,  // no layer: the configured automatic answer after the delay (headless)
    Window,     // the consent layer on screen, answered by the player's tap
};

enum class TestConsentAnswer : uint8_t { AcceptAll, RefuseAll };

struct TestConsentSettings {
    std::string settingsId = "gridkeep-local";
    // The services the configuration lists, in the order the layer shows them.
    std::vector<ConsentTemplate> services = DefaultServices();
    TestConsentMode mode = TestConsentMode::Answer;
    TestConsentPresentation presentation = DefaultPresentation();
    TestConsentAnswer automaticAnswer = TestConsentAnswer::AcceptAll;
    bool uspOptedOut = false;
    std::string errorMessage = "consent service: the settings could not be loaded";
    int answerDelayMs = 50;  // real time from a decision to the frame that gets it

    // The configured services of this game: its analytics, attribution and mediation services and
    // the publisher's backend.
    static std::vector<ConsentTemplate> DefaultServices();
    // The window shows the layer; a headless run answers automatically.
    static TestConsentPresentation DefaultPresentation();
};

// A component on its own scene object (the service's object, which the caller may move under
// another). Main thread: initialize, showFirstLayer, the queries. The callbacks run on the
// service's worker thread, never inside the call that asked for them.
class TestConsentService : public engine::Behaviour {
public:
    static constexpr const char* OBJECT_NAME = "TestConsentService";
    // Preference key of the stored answer (with the controller id).
    static constexpr const char* PREFERENCE_KEY = "TestConsentService.Answer";

    using ReadyCallback = std::function<void(const ConsentReadyStatus&)>;
    using ErrorCallback = std::function<void(const std::string& message)>;
    using DismissCallback = std::function<void(const ConsentUserResponse&)>;

    // Creates the service's object at the top of the active scene.
    static TestConsentService& Create(const TestConsentSettings& settings = {});

    const TestConsentSettings& settings() const { return settings_; }
    void SetSettings(const TestConsentSettings& settings) { settings_ = settings; }

    // Reads the stored answer: onReady with shouldCollectConsent false and the stored consents, or
    // with true and the defaults (only essential services given) when nothing valid is stored.
    void initialize(ReadyCallback onReady, ErrorCallback onError);
    // Asks the player (or answers automatically), stores the answer, then onDismiss.
    void showFirstLayer(DismissCallback onDismiss);
    // The user's id at the service (stable across launches once stored); empty before initialize.
    const std::string& controllerId() const { return controllerId_; }
    ConsentUspData uspData() const { return ConsentUspData{settings_.uspOptedOut}; }

    // The layer on screen, or nullptr.
    TestConsentLayer* layer() const { return layer_.Get(); }
    size_t pendingAnswerCount() const { return due_.size() + worker_.pendingCount(); }
    std::thread::id workerThreadId() const { return worker_.threadId(); }

    void OnUpdate() override;
    void OnDestroy() override;

private:
    friend class TestConsentLayer;
    struct DueAnswer {
        double realTime = 0;
        uint64_t afterFrame = 0;
        std::function<void()> give;
    };
    // From the layer: the player's choice.
    void OnLayerAnswered(TestConsentAnswer answer);
    void Decide(TestConsentAnswer answer);
    // Gives `give` on the worker once the delay has passed, in a later frame.
    void Schedule(std::function<void()> give);
    std::vector<ConsentServiceConsent> ConsentsFor(TestConsentAnswer answer) const;
    void Store(const std::vector<ConsentServiceConsent>& consents) const;
    // The stored consents when they cover exactly the configured services in their versions.
    bool LoadStored(std::vector<ConsentServiceConsent>& out);

    TestConsentSettings settings_;
    std::string controllerId_;
    DismissCallback dismissCallback_;
    engine::Ref<TestConsentLayer> layer_;
    std::vector<DueAnswer> due_;
    WorkerThread worker_{"TestConsentService"};  // last: joined before the rest goes
};

}  // namespace platform
