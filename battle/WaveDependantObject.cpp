// Between-waves interface.
#include "battle/WaveDependantObject.h"

#include "battle/WaveManager.h"
#include "engine/GameObject.h"

namespace game {

// Ties the object's active state to the wave events. OnStart only subscribes, so the object keeps
// its initial state until a wave starts; without a WaveManager nothing here changes it.
void WaveDependantObject::OnStart() {
    WaveManager* waves = WaveManager::Instance();
    if (!waves) return;
    waves->WaveStartedEvent.Subscribe<&WaveDependantObject::OnWaveStarted>(this);
    waves->WaveFinishedEvent.Subscribe<&WaveDependantObject::OnWaveFinished>(this);
}

void WaveDependantObject::OnWaveStarted() { gameObject().SetActive(false); }

void WaveDependantObject::OnWaveFinished() { gameObject().SetActive(true); }

}  // namespace game
