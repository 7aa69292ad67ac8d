// The upgrade popup.
#include "progression/UnitUpgradePopup.h"

#include "interface/GlobalAudioManager.h"
#include "interface/ToastMessagePopup.h"
#include "progression/HeroCardSO.h"
#include "progression/HeroCardStats.h"
#include "progression/MissionSO.h"
#include "progression/ResourceManager.h"
#include "progression/UnitCardUpgradeDisplayPopup.h"

namespace game {

namespace {
// Shows one hero card with its numbers and price, and turns a tap on the upgrade button into a
// level-up. DisplayCard stores the card in cardSO and fills the widgets; OnTapUpgradeButton works
// on that same pointer, takes the gold, levels the card and hands it with its old numbers to the
// celebration popup.
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* l = label.Get()) l->SetText(text);
}

// Null when the manager or its gold controller is absent; both callers then act as if the gold
// were too little.
ResourceController* Gold() {
    ResourceManager* resources = ResourceManager::Instance();
    return resources ? resources->GetResource(ResourceType::Gold) : nullptr;
}
}  // namespace

void UnitUpgradePopup::OnStart() {
    BasePopup::OnStart();
    if (IsStray()) return;
    if (engine::Button* button = upgradeButton.Get())
        button->onClick.Subscribe<&UnitUpgradePopup::OnTapUpgradeButton>(this);
}

void UnitUpgradePopup::Show(HeroCardSO* card) {
    DisplayCard(card);
    Show();
}

void UnitUpgradePopup::DisplayCard(HeroCardSO* card) {
    // Stored before the null check, so passing null clears the card on display and taps do
    // nothing, while the widgets keep their former content.
    cardSO = card;
    if (!card) return;
    const bool upgradable = card->CanBeUpgraded();
    if (engine::Image* icon = heroIcon.Get()) icon->SetSprite(card->heroIcon);
    if (engine::Image* icon = specialAttackIcon.Get()) icon->SetSprite(card->specialAttackIcon);
    if (UIShiny* shine = shiny.Get()) {
        if (upgradable) shine->Play();
        else shine->Stop();
    }
    CardDisplayEvent.Raise(card);
    const HeroCardStats stats = HeroCardStats::Of(*card);
    SetText(nameLabel, card->heroName);
    SetText(levelCounter, stats.LevelText());
    SetText(damageCounter, stats.DamageText());
    SetText(fireRateCounter, stats.FireRateText());
    SetText(gridSizeCounter, stats.GridSizeText());
    SetText(abilityDescCounter, card->abilityDescription);
    SetText(cardDetailCounter, card->GetCardDetail());
    if (engine::Image* fill = cardProgressFill.Get()) fill->SetFillAmount(card->GetFragmentShare());
    if (engine::Text* cost = upgradeCostCounter.Get()) {
        const int price = card->GetUpgradeGoldCost();
        const ResourceController* gold = Gold();
        cost->SetText(std::to_string(price));
        // At a price of 100, 100 gold counts as affordable and 99 does not. This sets the colour
        // only; the button follows `upgradable`.
        cost->SetColor(gold && gold->GetResource() >= price ? affordableCostColor : unaffordableCostColor);
    }
    if (engine::Button* button = upgradeButton.Get()) button->SetInteractable(upgradable);
}

void UnitUpgradePopup::OnTapUpgradeButton() {
    HeroCardSO* card = cardSO;
    if (!card) return;
    // Asked again at the tap, since the button's state dates from the last DisplayCard.
    if (!card->CanBeUpgraded()) {
        ToastMessagePopup::ShowMessageIfPresent(NO_FRAGMENTS_MESSAGE, MESSAGE_SECONDS);
        return;
    }
    const int price = card->GetUpgradeGoldCost();
    if (price > 0) {
        ResourceController* gold = Gold();
        // Paying is the last condition, so no later check can refuse the upgrade once the gold is
        // taken.
        if (!gold || !gold->TrySpendResource(price)) {
            ToastMessagePopup::ShowMessageIfPresent(NO_GOLD_MESSAGE, MESSAGE_SECONDS);
            return;
        }
    }
    // Has to be captured before LevelUp, because the celebration reads the new numbers from the
    // card itself.
    const HeroCardStats before = HeroCardStats::Of(*card);
    if (mission) mission->AddProgress(1);
    card->LevelUp();
    CardUpgradeEvent.Raise();
    if (UnitCardUpgradeDisplayPopup* celebration = UnitCardUpgradeDisplayPopup::Instance())
        celebration->SetAndShowCardDisplay(card, before);
    // Without this a second tap during the fade-out could pay for another level.
    cardSO = nullptr;
    Hide();
    GlobalAudioManager::PlayIfPresent(ClipTag::HeroLevelUp);
}

}  // namespace game
