// Regenerates energy on the wall clock, one point per interval up to MAX_ENERGY, also for the time
// the game was closed, and shows the countdown to the next point.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/ui/Text.h"
#include "progression/ResourceController.h"

namespace game {

// Regeneration runs while the balance is below MAX_ENERGY: the countdown is shown and the start of
// the current interval is stored under LAST_ENERGY_GAIN_TIME; at MAX_ENERGY or more the countdown
// is hidden and the key deleted. Dates are stored in the clock's fixed local format.
class PassiveEnergyGainController : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override;
    static constexpr int MAX_ENERGY = 50;
    static constexpr const char* LAST_ENERGY_GAIN_TIME = "LastEnergyGain";

    // Content settings.
    int minutePerEnergy = 5;  // minutes per point; values below 1 count as 1
    engine::Ref<engine::GameObject> passiveTimerDisplayer;  // shown only while regeneration runs
    // The countdown; found under passiveTimerDisplayer (inactive children included) when left empty.
    engine::Ref<engine::Text> passiveEnergyGainTimer;

    // Run-time state.
    engine::DateTime lastEnergyGainTime;  // start of the current interval (local time)
    engine::Ref<ResourceController> energyResource;

    void OnCreate() override;
    void OnStart() override;
    // While the countdown is shown (or, without a displayer, while regeneration runs): gains what
    // the elapsed time is worth, then redraws the countdown.
    void OnUpdate() override;

    // Shows or hides the countdown and starts or ends the stored interval to match the balance.
    void OnEnergyResourceChanged(ResourceController* resource);
    // Adds one point per whole interval elapsed (capped at MAX_ENERGY) and starts the next interval
    // now; the part of the elapsed time beyond whole intervals is dropped. Nothing before a full
    // interval has passed, nothing when the balance is at MAX_ENERGY or more.
    void GainPassiveEnergy();

    // minutePerEnergy clamped to at least 1.
    int MinutesPerEnergy() const { return minutePerEnergy < 1 ? 1 : minutePerEnergy; }
    // Whole minutes (cut toward zero) since lastEnergyGainTime; negative when the clock was set back.
    int64_t ElapsedWholeMinutes() const;
    // The countdown for `remaining`: its minutes part (whole hours are not shown), ":", and its
    // seconds part with two digits ("0:09", "4:30").
    static std::string FormatCountdown(engine::TimeSpan remaining);

private:
    // lastEnergyGainTime = now (to the second, as stored), written under LAST_ENERGY_GAIN_TIME.
    void StartInterval();
    bool IsRunning() const;
    void UpdateCountdownText();
};

}  // namespace game
