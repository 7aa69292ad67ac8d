// Castle hit points and end-of-level sequences.
#include "battle/PlayerCastle.h"

#include <algorithm>
#include <string>

#include "battle/ResumeDataManager.h"
#include "battle/RevivePopup.h"
#include "battle/TimerManager.h"
#include "battle/WaveManager.h"
#include "battle/WinPopup.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "interface/GlobalAudioManager.h"
#include "interface/HapticManager.h"

namespace game {

namespace {
// Keeps the castle's hit points and turns a fall to zero or the end of the last wave into an end
// sequence. Once loaded, the points change through SetCurrentHealth, which clamps, saves,
// announces and, at zero, starts FailSequence; that sequence holds one pause and then hands over
// to the revive popup. A revive refills the points, which is also what lets a waiting WinSequence
// go on. OnCreate must have loaded the data before OnStart publishes it.
constexpr float FAIL_STEP_SECONDS = 1.5f;
}

void PlayerCastle::OnCreate() {
    MonoSingleton::OnCreate();
    if (IsStray()) return;
    // SetCurrentHealth clamps to 0..maxHp, and std::clamp requires that the upper bound is not
    // below the lower one.
    if (maxHp < 1) {
        engine::Log::Error("PlayerCastle | maxHp " + std::to_string(maxHp) + " is below 1; using 1");
        maxHp = 1;
    }
    explosionFX = gameObject().GetComponentInChildren<engine::ParticleEffect>(true);
    if (!ResumeDataManager::TryLoad(SAVE_NAME, data)) {
        data = Data{};
        data.currentHp = maxHp;
    }
}

void PlayerCastle::OnStart() {
    if (IsStray()) return;
    // The record is written below, so its absence now means this level has not started before.
    Data stored;
    if (!ResumeDataManager::TryLoad(SAVE_NAME, stored)) LevelStartReportEvent.Raise();
    // Even an unchanged value goes through here: it writes the record, announces the points to the
    // hearts display and caps a stored 5 at a maxHp of 3. A stored 0 starts the fail sequence
    // again, so a level resumed after the fall still reaches its end.
    SetCurrentHealth(data.currentHp);
    if (WaveManager* waves = WaveManager::Instance())
        waves->LevelFinishedEvent.Subscribe<&PlayerCastle::OnLevelFinished>(this);
    else
        engine::Log::Warning("PlayerCastle | No WaveManager in the scene; the level cannot be won");
}

void PlayerCastle::OnDisable() {
    // Routines end with the castle; a pause they held must not outlive them.
    HoldPause(false);
}

void PlayerCastle::TakeDamage() {
    if (data.currentHp <= 0) return;
    SetCurrentHealth(data.currentHp - 1);
    DamagedEvent.Raise();
    GlobalAudioManager::PlayIfPresent(ClipTag::PlayerDamage);
    HapticManager::Trigger(engine::HapticPreset::MediumImpact);
}

void PlayerCastle::Revive() {
    // A stopped routine never reaches its own HoldPause(false), so the pause is given back here.
    if (failRoutine.IsRunning()) {
        StopRoutine(failRoutine);
        HoldPause(false);
    }
    SetCurrentHealth(maxHp);
    if (engine::ParticleEffect* fx = explosionFX.Get()) fx->Stop();
    GlobalAudioManager::PlayIfPresent(ClipTag::PlayerHeal);
}

void PlayerCastle::SetCurrentHealth(int value) {
    data.currentHp = std::clamp(value, 0, maxHp);
    ResumeDataManager::Save(SAVE_NAME, data);
    CurrentHpUpdatedEvent.Raise(data.currentHp);
    if (value <= 0 && !failRoutine.IsRunning()) failRoutine = StartRoutine(FailSequence());
}

void PlayerCastle::OnLevelFinished() {
    if (winRoutine.IsRunning()) return;
    winRoutine = StartRoutine(WinSequence());
}

void PlayerCastle::HoldPause(bool hold) {
    // The flag keeps this to one pause request at a time, so repeated releases from FailSequence,
    // Revive and OnDisable leave other holders' requests alone.
    if (hold == holdsPause) return;
    TimerManager* timer = TimerManager::Instance();
    if (hold) {
        if (!timer) {
            engine::Log::Warning("PlayerCastle | No TimerManager in the scene; the fail sequence runs unpaused");
            return;
        }
        timer->Pause();
        holdsPause = true;
    } else {
        holdsPause = false;
        if (timer) timer->Resume();
    }
}

engine::Routine PlayerCastle::FailSequence() {
    if (engine::ParticleEffect* fx = explosionFX.Get()) fx->Play();
    GlobalAudioManager::PlayIfPresent(ClipTag::PlayerLose);
    HoldPause(true);
    // Real time: game time stands still under the pause just taken.
    co_await engine::WaitRealSeconds(FAIL_STEP_SECONDS);
    GlobalAudioManager::PlayIfPresent(ClipTag::CastleExplosion);
    co_await engine::WaitRealSeconds(FAIL_STEP_SECONDS);
    // Released before the popup opens, because the popup takes a request of its own; both happen
    // in the same step, so no frame of battle runs in between.
    HoldPause(false);
    if (RevivePopup* popup = RevivePopup::Instance())
        popup->Show();
    else
        engine::Log::Error("PlayerCastle | No RevivePopup in the scene");
}

engine::Routine PlayerCastle::WinSequence() {
    // A castle that fell with the last wave waits for a revive; giving up leaves the scene instead.
    co_await engine::WaitUntil([this] { return IsAlive(); });
    LevelCompleteReportEvent.Raise();
    if (WinPopup* popup = WinPopup::Instance())
        popup->Show();
    else
        engine::Log::Error("PlayerCastle | No WinPopup in the scene");
    GlobalAudioManager::PlayIfPresent(ClipTag::PlayerWin);
}

}  // namespace game
