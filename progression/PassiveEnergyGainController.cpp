// Energy regeneration on the wall clock.
#include "progression/PassiveEnergyGainController.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "progression/ResourceManager.h"

namespace game {

namespace {
constexpr int64_t MILLISECONDS_PER_MINUTE = 60'000;

void LogError(const std::string& message) { engine::Log::Error("PassiveEnergyGainController | " + message); }
}  // namespace

void PassiveEnergyGainController::OnCreate() {
    if (minutePerEnergy < 1)
        LogError("minutePerEnergy is " + std::to_string(minutePerEnergy) + "; using 1 minute per energy");

    lastEnergyGainTime = engine::Clock::Now();
    if (engine::Preferences::HasKey(LAST_ENERGY_GAIN_TIME)) {
        const std::string stored = engine::Preferences::GetString(LAST_ENERGY_GAIN_TIME);
        if (std::optional<engine::DateTime> parsed = engine::Clock::ParseDate(stored)) {
            lastEnergyGainTime = *parsed;
        } else {
            // An unreadable date must not block regeneration for ever: count from now.
            engine::Log::Warning("PassiveEnergyGainController | Stored " + std::string(LAST_ENERGY_GAIN_TIME) +
                                 " \"" + stored + "\" is not a date; starting a new interval now");
            StartInterval();
        }
    }

    if (!passiveTimerDisplayer) {
        LogError("has no passiveTimerDisplayer; the countdown is not shown");
    } else if (!passiveEnergyGainTimer) {
        passiveEnergyGainTimer = passiveTimerDisplayer->GetComponentInChildren<engine::Text>(true);
        if (!passiveEnergyGainTimer) LogError("found no countdown text under " + passiveTimerDisplayer->name());
    }
}

void PassiveEnergyGainController::OnStart() {
    ResourceManager* resources = ResourceManager::Instance();
    if (!resources) {
        LogError("the scene has no ResourceManager; energy does not regenerate");
        return;
    }
    ResourceController* energy = resources->GetResource(ResourceType::Energy);
    if (!energy) return;  // logged by the manager
    energyResource = energy;
    OnEnergyResourceChanged(energy);
    energy->ResourceChangedEvent.Subscribe<&PassiveEnergyGainController::OnEnergyResourceChanged>(this);
}

void PassiveEnergyGainController::OnUpdate() {
    if (!energyResource) return;
    // Without a displayer the regeneration itself still runs.
    engine::GameObject* displayer = passiveTimerDisplayer.Get();
    const bool counting = displayer ? displayer->activeInHierarchy() : IsRunning();
    if (!counting) return;
    if (ElapsedWholeMinutes() >= MinutesPerEnergy()) GainPassiveEnergy();
    // Drawn after the gain, so the countdown never shows a finished interval.
    UpdateCountdownText();
}

void PassiveEnergyGainController::OnEnergyResourceChanged(ResourceController* resource) {
    if (!resource) return;
    const bool running = resource->GetResource() < MAX_ENERGY;
    if (engine::GameObject* displayer = passiveTimerDisplayer.Get()) displayer->SetActive(running);
    const bool stored = engine::Preferences::HasKey(LAST_ENERGY_GAIN_TIME);
    if (running && !stored) StartInterval();
    else if (!running && stored) engine::Preferences::DeleteKey(LAST_ENERGY_GAIN_TIME);
    // Otherwise a running interval goes on: spending or gaining does not restart it.
}

void PassiveEnergyGainController::GainPassiveEnergy() {
    ResourceController* energy = energyResource.Get();
    if (!energy) return;
    const int interval = MinutesPerEnergy();
    const int64_t minutes = ElapsedWholeMinutes();
    if (minutes < interval) return;
    const int64_t room = int64_t{MAX_ENERGY} - energy->GetResource();
    // A full balance has no running interval to restart (its key is absent).
    if (room <= 0) return;
    StartInterval();
    const int64_t amount = std::min(room, minutes / interval);
    if (amount > 0) energy->AddResource(static_cast<int>(amount), true);
}

int64_t PassiveEnergyGainController::ElapsedWholeMinutes() const {
    return (engine::Clock::Now() - lastEnergyGainTime).milliseconds / MILLISECONDS_PER_MINUTE;
}

std::string PassiveEnergyGainController::FormatCountdown(engine::TimeSpan remaining) {
    const int seconds = remaining.Seconds();
    std::string text = std::to_string(remaining.Minutes());
    text += seconds < 10 ? ":0" : ":";
    text += std::to_string(seconds);
    return text;
}

void PassiveEnergyGainController::StartInterval() {
    // The stored form has whole seconds; keeping the same value in memory makes a reopened menu
    // continue the very same interval.
    engine::DateTime now = engine::Clock::Now();
    now.millisecond = 0;
    lastEnergyGainTime = now;
    engine::Preferences::SetString(LAST_ENERGY_GAIN_TIME, engine::Clock::FormatDate(now));
}

bool PassiveEnergyGainController::IsRunning() const {
    const ResourceController* energy = energyResource.Get();
    return energy && energy->GetResource() < MAX_ENERGY;
}

void PassiveEnergyGainController::UpdateCountdownText() {
    engine::Text* text = passiveEnergyGainTimer.Get();
    if (!text) return;
    const engine::TimeSpan interval = engine::TimeSpan::FromMilliseconds(MinutesPerEnergy() * MILLISECONDS_PER_MINUTE);
    const engine::TimeSpan elapsed = engine::Clock::Now() - lastEnergyGainTime;
    // A clock set back shows the full interval rather than a time beyond it.
    const engine::TimeSpan remaining = std::clamp(interval - elapsed, engine::TimeSpan{}, interval);
    text->SetText(FormatCountdown(remaining));
}

void PassiveEnergyGainController::DeclareWiring(engine::Wiring& w) const {
    w.Required("passiveTimerDisplayer", passiveTimerDisplayer);
    w.Optional("passiveEnergyGainTimer", passiveEnergyGainTimer);
    w.RequiredFound("energyResource", energyResource);
    w.RequiredInScene<ResourceManager>();
}

}  // namespace game
