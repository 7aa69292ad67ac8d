// Wave label.
#include "battle/WaveDisplayer.h"

#include <string>

#include "battle/WaveManager.h"

namespace game {

// Writes the label once at start and again after each WaveFinishedEvent. The index counts from 0
// and has already moved to the next wave by then, so index 2 reads "Wave 3".
void WaveDisplayer::OnStart() {
    OnWaveFinished();
    if (WaveManager* waves = WaveManager::Instance())
        waves->WaveFinishedEvent.Subscribe<&WaveDisplayer::OnWaveFinished>(this);
}

void WaveDisplayer::OnWaveFinished() {
    WaveManager* waves = WaveManager::Instance();
    engine::Text* label = waveNo.Get();
    if (!waves || !label) return;
    label->SetText("Wave " + std::to_string(waves->GetCurrentWaveIndex() + 1));
}

}  // namespace game
