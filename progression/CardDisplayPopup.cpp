// The received-cards popup.
#include "progression/CardDisplayPopup.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "progression/HeroCardItemDisplayer.h"

namespace game {

void CardDisplayPopup::OnCreate() {
    BasePopup::OnCreate();
    if (IsStray()) return;
    cardHolder = gameObject().GetComponentInChildren<engine::GridLayoutGroup>(true);
    if (engine::Button* button = doneButton.Get()) button->onClick.Subscribe<&CardDisplayPopup::Hide>(this);
}

void CardDisplayPopup::OnUpdate() {
    if (!isShown && !heroCardItemsToShow.empty()) Show();
}

void CardDisplayPopup::ShowCardItems(HeroCardSO* heroCardSO, int amount) {
    heroCardItemsToShow.push_back({amount, heroCardSO});
    // Shown cards are not shown again; a card arriving while open would otherwise wait unseen
    // and be dropped by the Hide.
    if (isShown) Display(heroCardItemsToShow.back());
}

void CardDisplayPopup::Show() {
    BasePopup::Show();
    for (const HeroCardItem& item : heroCardItemsToShow) Display(item);
}

void CardDisplayPopup::Hide() {
    BasePopup::Hide();
    if (engine::GridLayoutGroup* holder = cardHolder.Get())
        for (engine::Transform* child : holder->transform().children()) engine::Destroy(&child->gameObject());
    heroCardItemsToShow.clear();
}

int CardDisplayPopup::DisplayedCount() const {
    const engine::GridLayoutGroup* holder = cardHolder.Get();
    if (!holder) return 0;
    int count = 0;
    for (const engine::Transform* child : holder->transform().children())
        count += child->gameObject().IsDestroyPending() ? 0 : 1;
    return count;
}

void CardDisplayPopup::Display(const HeroCardItem& item) {
    engine::GridLayoutGroup* holder = cardHolder.Get();
    if (!holder || !cardItemDisplayerTemplate) {
        engine::Log::Error("CardDisplayPopup | " + gameObject().name() + " has no card holder or card template");
        return;
    }
    engine::GameObject& view = engine::Instantiate(*cardItemDisplayerTemplate, &holder->transform());
    HeroCardItemDisplayer* displayer = view.GetComponent<HeroCardItemDisplayer>();
    if (!displayer) {
        engine::Log::Error("CardDisplayPopup | the card template " + cardItemDisplayerTemplate->name +
                           " has no HeroCardItemDisplayer");
        return;
    }
    const engine::Transform* from = zonePos.Get();
    displayer->DisplayHeroCardItem(item, from ? from->position() : transform().position());
}

}  // namespace game
