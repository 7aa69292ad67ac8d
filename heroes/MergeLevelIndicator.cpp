// Merge level stars.
#include "heroes/MergeLevelIndicator.h"

#include "battle/WaveManager.h"
#include "engine/GameObject.h"
#include "heroes/HeroMergeController.h"

namespace game {

// Two independent inputs drive the stars: merges switch them on or off through UpdateStars, and
// wave starts and ends change their opacity through SetStarAlpha. Both work on levelStars, which
// is filled at creation and has to exist before either runs. The first UpdateStars call sets the
// look for the current level, since the merge event reports just later changes.
void MergeLevelIndicator::OnCreate() {
    mergeController = gameObject().GetComponentInParent<HeroMergeController>();
    std::vector<engine::SpriteRenderer*> stars;
    gameObject().GetComponentsInChildren(stars, true);
    levelStars.assign(stars.begin(), stars.end());
    UpdateStars();
    if (HeroMergeController* merge = mergeController.Get())
        merge->HeroMergedEvent.Subscribe<&MergeLevelIndicator::OnHeroMerged>(this);
}

void MergeLevelIndicator::OnStart() {
    if (WaveManager* waves = WaveManager::Instance()) {
        waves->WaveStartedEvent.Subscribe<&MergeLevelIndicator::OnWaveStarted>(this);
        waves->WaveFinishedEvent.Subscribe<&MergeLevelIndicator::OnWaveFinished>(this);
    }
}

void MergeLevelIndicator::OnDestroy() {
    if (WaveManager* waves = WaveManager::Instance()) {
        waves->WaveStartedEvent.Unsubscribe<&MergeLevelIndicator::OnWaveStarted>(this);
        waves->WaveFinishedEvent.Unsubscribe<&MergeLevelIndicator::OnWaveFinished>(this);
    }
}

void MergeLevelIndicator::UpdateStars() {
    const HeroMergeController* merge = mergeController.Get();
    // Without a controller the level counts as 0, which leaves the first star on.
    const int level = merge ? merge->mergeLevel : 0;
    // The index is cast to int so that a negative level compares as negative and hides the stars
    // instead of wrapping to a huge unsigned value. Level 1 shows stars 0 and 1.
    for (size_t i = 0; i < levelStars.size(); ++i)
        if (engine::SpriteRenderer* star = levelStars[i].Get()) star->SetEnabled(level >= static_cast<int>(i));
}

void MergeLevelIndicator::OnHeroMerged(const HeroStatSO*) { UpdateStars(); }

void MergeLevelIndicator::OnWaveStarted() { SetStarAlpha(WAVE_ALPHA); }

void MergeLevelIndicator::OnWaveFinished() { SetStarAlpha(1.0f); }

void MergeLevelIndicator::SetStarAlpha(float alpha) {
    // Disabled stars are changed too, so one that a merge switches on during a wave already has
    // the right opacity.
    for (const engine::Ref<engine::SpriteRenderer>& ref : levelStars)
        if (engine::SpriteRenderer* star = ref.Get()) star->color.a = alpha;
}

}  // namespace game
