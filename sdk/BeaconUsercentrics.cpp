// BeaconUsercentrics: the GDPR step's routine, the service's answers and the privacy queries.
#include "sdk/BeaconUsercentrics.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Transform.h"
#include "sdk/Beacon.h"
#include "sdk/BeaconEnvironment.h"

namespace beacon {

namespace {

// Runs the consent step of start-up and answers the facade's privacy queries from its outcome.
// OnCreate fills the facade's slots; InitGdpr then starts the consent service and polls
// _initializedGdpr until OnReady, OnDismissed or OnError sets it. The service's callbacks are
// posted to the main thread, where the consent list and the flag are changed. Deferred work holds
// an engine::Ref and tests it before use, because the adapter can be destroyed while an answer is
// still pending.
const char* BoolText(bool value) { return value ? "True" : "False"; }

// Identifiers go to the log in development builds only.
std::string LoggableId(const std::string& id) { return BeaconEnvironment::IsDevelopmentBuild() ? id : "<hidden>"; }

}  // namespace

void BeaconUsercentrics::OnCreate() {
    _name = gameObject().name();
    // The slots hold a handle, not the component: once it is gone they answer as empty slots would.
    const engine::Ref<BeaconUsercentrics> self(this);
    Beacon::FuncPrivacyGdpr = [self](engine::Transform* beaconTransform) -> engine::Routine {
        if (BeaconUsercentrics* adapter = self.Get()) return adapter->InitGdpr(beaconTransform);
        return {};
    };
    Beacon::FuncPrivacyGetConsentByDpsTemplateIdOrName = [self](const std::string& id) {
        BeaconUsercentrics* adapter = self.Get();
        return adapter && adapter->GetConsentByTemplateIdOrName(id);
    };
    Beacon::FuncPrivacyGetUserId = [self] {
        BeaconUsercentrics* adapter = self.Get();
        return adapter ? adapter->GetUserId() : std::string("-1");
    };
    Beacon::FuncPrivacyGetCcpaFlag = [self] {
        BeaconUsercentrics* adapter = self.Get();
        return adapter && adapter->GetCcpaFlag();
    };
    Beacon::FuncPrivacyGetCoppaFlag = [self] {
        BeaconUsercentrics* adapter = self.Get();
        return adapter && adapter->GetCoppaFlag();
    };
    Beacon::FuncPrivacyGetAttFlag = [self] {
        BeaconUsercentrics* adapter = self.Get();
        return adapter && adapter->GetAttFlag();
    };
}

void BeaconUsercentrics::OnDestroy() {
    // A dialog left up by a destroyed adapter must not hold the pipeline's time-out off for ever.
    ShowDialog(false);
}

void BeaconUsercentrics::LogPrompt(const std::string& message) const { engine::Log::Info(_name + "." + message); }

// While this is set the pipeline's time-out is held off, since a player may take any time to
// answer. Each way out of the dialog has to clear it: OnDismissed, OnError and OnDestroy do.
void BeaconUsercentrics::ShowDialog(bool waiting) { Beacon::PrivacyDialogWaitingForPlayer = waiting; }

engine::Routine BeaconUsercentrics::InitGdpr(engine::Transform* beaconTransform) {
    // A development host never contacts the service and leaves the list unfilled;
    // GetConsentByTemplateIdOrName has its own branch for that case.
    if (BeaconEnvironment::IsDevelopmentHost()) co_return;
    LogPrompt("InitGdpr start");
    // Taken before the first suspension: after a co_await `this` may be gone, so only this handle
    // may be asked whether members can still be touched.
    const engine::Ref<BeaconUsercentrics> self(this);
    platform::TestConsentService* service = service_.Get();
    if (!service) {
        // OnError also sets _initializedGdpr, so the waiting loop below is skipped and the step
        // still finishes.
        OnError("InitGdpr: no consent service");
    } else {
        // The service answers on its worker thread; the answers are handled on the main thread.
        service->initialize(
            [self](const platform::ConsentReadyStatus& status) {
                // The status is captured by value because the reference need not outlive the
                // callback, while the posted work runs later. The worker thread does no more than
                // post; the handle is resolved on the main thread.
                engine::MainThreadQueue::Post([self, status] {
                    if (BeaconUsercentrics* adapter = self.Get()) adapter->OnReady(status);
                });
            },
            [self](const std::string& message) {
                engine::MainThreadQueue::Post([self, message] {
                    if (BeaconUsercentrics* adapter = self.Get()) adapter->OnError(message);
                });
            });
    }
    // The routine runs on the facade: an adapter destroyed meanwhile ends it.
    while (self && !self->_initializedGdpr) {
        // An answer is noticed about a tenth of a second late at worst, give or take a frame. The
        // handle is tested again afterwards because the adapter can disappear during the wait.
        co_await engine::WaitSeconds(0.1f);
        // A service taken away before it answered will never answer.
        if (self && !self->_initializedGdpr && !self->service_) self->OnError("the consent service is gone");
    }
    // The loop ends either with an answer or with the adapter gone; only in the first case may the
    // members below be used.
    if (!self) co_return;

    // Under the facade the service survives the bootstrap scene's unloading.
    if (platform::TestConsentService* kept = service_.Get(); kept && beaconTransform)
        kept->transform().SetParent(beaconTransform);
    LogPrompt("InitGdpr end");
    for (const platform::ConsentServiceConsent& consent : _consents) {
        engine::Log::Info("dataProcessor: " + consent.dataProcessor + " , templateId: " + consent.templateId +
                          " , status: " + BoolText(consent.status) + " , version: " + consent.version +
                          " , isEssential: " + BoolText(consent.isEssential));
    }
}

void BeaconUsercentrics::OnReady(const platform::ConsentReadyStatus& status) {
    // An answer that arrives after OnError has settled the step is dropped, so the refusal stands.
    if (_initializedGdpr) return;
    LogPrompt("InitGdpr initialization started");
    platform::TestConsentService* service = service_.Get();
    // With no layer to show, the consents that came with the status are final, whether no question
    // is needed or the service vanished between its answer and this call.
    if (!status.shouldCollectConsent || !service) {
        if (status.shouldCollectConsent) LogPrompt("InitGdpr: the consent service is gone before its layer");
        _consents = status.consents;
        _initializedGdpr = true;
        LogPrompt("InitGdpr initialization ended from the cache");
        return;
    }
    // Set before the layer is requested, so the time-out never runs while the player is already
    // looking at it.
    ShowDialog(true);
    const engine::Ref<BeaconUsercentrics> self(this);
    service->showFirstLayer([self](const platform::ConsentUserResponse& response) {
        engine::MainThreadQueue::Post([self, response] {
            if (BeaconUsercentrics* adapter = self.Get()) adapter->OnDismissed(response);
        });
    });
}

void BeaconUsercentrics::OnDismissed(const platform::ConsentUserResponse& response) {
    // Cleared ahead of the guard: a dismissal that comes too late to count must still release the
    // time-out.
    ShowDialog(false);
    if (_initializedGdpr) return;
    _consents = response.consents;
    _initializedGdpr = true;
    LogPrompt("InitGdpr initialization ended from the interface");
}

void BeaconUsercentrics::OnError(const std::string& message) {
    // Without an answer nothing may collect data, and start-up must go on.
    engine::Log::Error(_name + ".InitGdpr error: " + message + " ; every consent counts as refused");
    ShowDialog(false);
    // Outside a development host an empty list makes each consent lookup return false. There is no
    // guard on _initializedGdpr here, so an error reported after an answer also ends in refusal.
    _consents.clear();
    _initializedGdpr = true;
}

bool BeaconUsercentrics::GetConsentByTemplateIdOrName(const std::string& templateIdOrName) {
    // An identifier that matches no entry stays refused.
    bool result = false;
    if (BeaconEnvironment::IsDevelopmentHost()) {
        result = true;
    } else {
        // The first consent in list order that matches by template id or by service name decides.
        for (const platform::ConsentServiceConsent& consent : _consents) {
            if (consent.templateId == templateIdOrName || consent.dataProcessor == templateIdOrName) {
                result = consent.status;
                break;
            }
        }
    }
    LogPrompt("GetConsentByTemplateIdOrName templateIdOrName: " + templateIdOrName + " , result: " + BoolText(result));
    return result;
}

// Three outcomes: "-1" when not on a device, an empty text on a device whose service is gone, and
// otherwise the service's controller id.
std::string BeaconUsercentrics::GetUserId() {
    std::string id = "-1";
    if (BeaconEnvironment::IsDevice()) {
        const platform::TestConsentService* service = service_.Get();
        id = service ? service->controllerId() : std::string();
    }
    LogPrompt("GetUserId result: " + LoggableId(id));
    return id;
}

bool BeaconUsercentrics::GetCcpaFlag() {
    const platform::TestConsentService* service = service_.Get();
    // The order of the tests matters: the service is asked only on a device and only once its
    // handle has resolved.
    const bool flag = BeaconEnvironment::IsDevice() && service && service->uspData().optedOut;
    LogPrompt(std::string("GetCcpaFlag result: ") + BoolText(flag));
    return flag;
}

// A constant answer that depends on neither the service nor the player.
bool BeaconUsercentrics::GetCoppaFlag() {
    LogPrompt("GetCoppaFlag result: False");
    return false;
}

bool BeaconUsercentrics::GetAttFlag() {
    // On a development host the flag is true whatever _attStatus holds, in line with the consents
    // granted there.
    const bool flag = BeaconEnvironment::IsDevelopmentHost() || _attStatus;
    LogPrompt(std::string("GetAttFlag result: ") + BoolText(flag));
    return flag;
}

BeaconUsercentrics& AddBeaconUsercentrics(engine::GameObject& parent, const platform::TestConsentSettings& settings) {
    platform::TestConsentService& service = platform::TestConsentService::Create(settings);
    engine::GameObject& object = engine::CreateGameObject(BeaconUsercentrics::OBJECT_NAME, &parent.transform());
    BeaconUsercentrics& adapter = object.AddComponent<BeaconUsercentrics>();
    // The component's OnCreate has filled the facade's slots before this line, but InitGdpr looks
    // the service up only when it runs. The service must therefore be set before the pipeline
    // starts, or the step ends in OnError.
    adapter.SetService(service);
    return adapter;
}

}  // namespace beacon
