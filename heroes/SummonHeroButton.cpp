// Summon button.
#include "heroes/SummonHeroButton.h"

#include <algorithm>
#include <string>
#include <vector>

#include "battle/PlayerCastle.h"
#include "battle/ResumeDataManager.h"
#include "battle/WaveManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Graphic.h"
#include "heroes/BackpackManager.h"
#include "progression/ResourceController.h"
#include "progression/ResourceManager.h"

namespace game {

int SummonHeroButton::ComputeCost(int costAmount, int summonCount, int costIncreasePerSummon) {
    // Both factors are widened before multiplying, so the product cannot overflow. With a price of
    // 10 and a step of 5, three summons give 25; a step of -5 gives -5, which the clamp turns into
    // 0.
    const int64_t cost = static_cast<int64_t>(costAmount) +
                         static_cast<int64_t>(summonCount) * static_cast<int64_t>(costIncreasePerSummon);
    return static_cast<int>(std::clamp<int64_t>(cost, 0, INT32_MAX));
}

void SummonHeroButton::OnCreate() {
    summonButton = gameObject().GetComponentInChildren<engine::Button>(true);
    if (engine::Button* button = summonButton.Get()) button->onClick.Subscribe<&SummonHeroButton::OnTapSummon>(this);
    else engine::Log::Error("SummonHeroButton | No button among the descendants of " + gameObject().name());
}

void SummonHeroButton::OnStart() {
    const ResourceManager* resources = ResourceManager::Instance();
    resource = resources ? resources->GetResource(ResourceType::Gold) : nullptr;
    ResourceController* gold = resource.Get();
    if (!ResumeDataManager::TryLoad(SAVE_NAME, data)) {
        // Without a usable record the battle starts from a fresh one holding the controller's
        // starting amount, or 0 if there is no controller.
        data = Data{};
        data.goldCount = gold ? gold->startingCount : 0;
    }
    // Checked after both branches, so a negative starting amount is caught as well as a negative
    // stored one.
    if (data.goldCount < 0) {
        engine::Log::Warning("SummonHeroButton | Stored gold " + std::to_string(data.goldCount) + " is negative; using 0");
        data.goldCount = 0;
    }
    // Must come before UpdateCost, which compares this balance with the price to pick the button's
    // colour.
    if (gold) gold->SetResource(data.goldCount);
    UpdateCost();
    if (WaveManager* waves = WaveManager::Instance())
        waves->WaveFinishedEvent.Subscribe<&SummonHeroButton::OnWaveFinished>(this);
}

void SummonHeroButton::UpdateCost() {
    currentCost = ComputeCost(costAmount, summonCount, costIncreasePerSummon);
    if (engine::Text* text = costText.Get()) text->SetText(std::to_string(currentCost));
    const ResourceController* gold = resource.Get();
    // A missing gold controller counts as unaffordable, in line with OnTapSummon, which then
    // refuses the tap.
    const bool affordable = gold && gold->GetResource() >= currentCost;
    if (const engine::Button* button = summonButton.Get()) {
        std::vector<engine::Graphic*> graphics;
        button->gameObject().GetComponentsInChildren(graphics, true);
        // This changes the look only; the button still takes taps, and OnTapSummon makes its own
        // check of the gold.
        for (engine::Graphic* graphic : graphics) graphic->SetColor(affordable ? AFFORDABLE_COLOR : UNAFFORDABLE_COLOR);
    }
}

void SummonHeroButton::OnTapSummon() {
    // Heroes summoned into the hidden backpack during a wave would be stored as backpack heroes.
    if (const WaveManager* waves = WaveManager::Instance(); waves && waves->waveIsActive) return;
    ResourceController* gold = resource.Get();
    // Compares with the price last set by UpdateCost, the same one the label shows and the one
    // spent below.
    if (!gold || gold->GetResource() < currentCost) return;
    if (BackpackManager* roster = BackpackManager::Instance()) roster->SummonHero();
    static_cast<void>(gold->TrySpendResource(currentCost));
    // Stops at the largest value because incrementing past it would be signed overflow.
    if (summonCount < INT32_MAX) ++summonCount;
    // Runs before the event, so listeners already find the next price in currentCost.
    UpdateCost();
    HeroSummonedEvent.Raise();
}

void SummonHeroButton::OnWaveFinished() {
    ResourceController* gold = resource.Get();
    WaveManager* waves = WaveManager::Instance();
    // Without a wave manager the reward is 0, and the price reset and the save below still happen.
    const int reward = waves ? waves->GetLastWaveRewardAmount() : 0;
    if (gold) {
        gold->AddResource(reward, true);
        // Decoration only: the reward is already paid, the icons carry nothing.
        if (const PlayerCastle* castle = PlayerCastle::Instance(); castle && reward > 0)
            gold->AddScatteredResource(0, castle->transform().position(), reward, 1.0f, nullptr);
    }
    // Reset before UpdateCost so the price falls back to costAmount, for example from 25 after
    // three summons to 10.
    summonCount = 0;
    UpdateCost();
    // Read after the reward was added, so the record includes it. Without a controller the amount
    // already in the record is kept.
    data.goldCount = gold ? gold->GetResource() : data.goldCount;
    ResumeDataManager::Save(SAVE_NAME, data);
}

}  // namespace game
