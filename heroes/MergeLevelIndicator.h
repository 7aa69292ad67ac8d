// The stars above a hero that show its merge level: one star at level 0, four at level 3, half
// transparent while a wave runs.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class HeroMergeController;
class HeroStatSO;

// On a child of the hero.
class MergeLevelIndicator : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredFound("mergeController", mergeController);
        w.RequiredFoundEach("levelStars", levelStars, 4);
    }
    static constexpr float WAVE_ALPHA = 0.5f;

    engine::Ref<HeroMergeController> mergeController;      // among its ancestors, taken when created
    std::vector<engine::Ref<engine::SpriteRenderer>> levelStars;  // its descendants in hierarchy order

    void OnCreate() override;
    // Follows the waves from here on.
    void OnStart() override;
    void OnDestroy() override;

    // Star i is drawn when the merge level is at least i.
    void UpdateStars();
    void OnHeroMerged(const HeroStatSO* heroStatSO);
    void OnWaveStarted();
    void OnWaveFinished();

private:
    void SetStarAlpha(float alpha);
};

}  // namespace game
