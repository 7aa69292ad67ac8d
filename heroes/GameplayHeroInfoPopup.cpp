// Hero information popup.
#include "heroes/GameplayHeroInfoPopup.h"

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "heroes/DraggableObject.h"
#include "heroes/HeroAttackController.h"
#include "heroes/HeroMergeController.h"
#include "heroes/HeroStatSO.h"
#include "progression/HeroCardSO.h"

namespace game {

namespace {

// Labels are optional in the content: an unset one is skipped, and the rest of the popup is still
// filled.
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->SetText(text);
}

void SetSprite(const engine::Ref<engine::Image>& image, const std::string& sprite) {
    if (engine::Image* i = image.Get()) i->SetSprite(sprite);
}

}  // namespace

// Turns the seconds between attacks into attacks per second: a cooldown of 0.5 gives a rate of 2.
std::string GameplayHeroInfoPopup::FireRateText(float cooldown) {
    // An infinite interval gives 0; a zero or NaN one (only from hand-set numbers) reads 0 too.
    const float rate = 1.0f / cooldown;
    return HeroStatSO::DecimalText(std::isfinite(rate) ? rate : 0.0f) + "/sec";
}

// Each source is looked up step by step, and a missing one skips only its own fields, which then
// keep what they showed before. Without a card the icons and texts stay, while damage and fire
// rate are still updated from the attack controller.
void GameplayHeroInfoPopup::Show(DraggableObject* hero) {
    shownHero = hero;
    const HeroAttackController* attack = hero ? hero->GetComponent<HeroAttackController>() : nullptr;
    const HeroStatSO* stat = attack ? attack->statSO : nullptr;
    const HeroCardSO* card = stat ? stat->heroCardSO : nullptr;
    if (card) {
        SetSprite(heroIcon, card->heroIcon);
        SetSprite(specialAttackIcon, card->specialAttackIcon);
        SetText(nameLabel, card->heroName);
        SetText(abilityDescCounter, card->abilityDescription);
    }

    const HeroMergeController* merge = hero ? hero->GetMergeController() : nullptr;
    const int mergeLevel = merge ? merge->mergeLevel : 0;
    // Star i is lit when the merge level is at least i, so level 0 lights the first star and level
    // 2 lights three. A hero without a merge controller counts as level 0.
    for (size_t i = 0; i < mergeLevelStars.size(); ++i) {
        if (engine::Image* star = mergeLevelStars[i].Get())
            star->SetColor(mergeLevel < static_cast<int>(i) ? STAR_OFF : STAR_ON);
    }

    if (attack) {
        SetText(damageCounter, HeroStatSO::DecimalText(attack->damage));
        SetText(fireRateCounter, FireRateText(attack->cooldown));
    }
    // Shows the number of cells covered, not the shape: 2 by 3 reads 6.
    if (hero) SetText(gridSizeCounter, std::to_string(hero->gridSize.x * hero->gridSize.y));
    // The overload without arguments comes last, once the fields are filled.
    Show();
}

}  // namespace game
