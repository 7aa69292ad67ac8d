// The received-cards popup.
#include "progression/CardDisplayPopup.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "progression/HeroCardItemDisplayer.h"

namespace game {

void CardDisplayPopup::OnCreate() {
    BasePopup::OnCreate();
    if (IsStray()) return;
    cardHolder = gameObject().GetComponentInChildren<engine::GridLayoutGroup>(true);
    if (!cardHolder) engine::Log::Error("CardDisplayPopup | has no grid layout to hold the cards");
    if (engine::Button* done = doneButton.Get()) done->onClick.Subscribe<&CardDisplayPopup::Hide>(this);
    else engine::Log::Error("CardDisplayPopup | has no doneButton; it cannot be closed");
}

void CardDisplayPopup::OnUpdate() {
    if (!isShown && !heroCardItemsToShow.empty()) Show();
}

void CardDisplayPopup::ShowCardItems(HeroCardSO* heroCardSO, int amount) {
    heroCardItemsToShow.push_back({amount, heroCardSO});
    if (isShown) DisplayPending();
}

void CardDisplayPopup::Show() {
    BasePopup::Show();
    DisplayPending();
}

void CardDisplayPopup::Hide() {
    BasePopup::Hide();
    if (engine::GridLayoutGroup* holder = cardHolder.Get()) {
        // Destruction waits for the end of the frame; an inactive view is out of the layout now.
        for (engine::Transform* child : std::vector<engine::Transform*>(holder->transform().children())) {
            child->gameObject().SetActive(false);
            engine::Destroy(&child->gameObject());
        }
    }
    heroCardItemsToShow.clear();
    displayedCount_ = 0;
}

int CardDisplayPopup::DisplayedCount() const {
    const engine::GridLayoutGroup* holder = cardHolder.Get();
    if (!holder) return 0;
    int count = 0;
    for (const engine::Transform* child : holder->transform().children())
        count += child->gameObject().activeSelf() && !child->gameObject().IsDestroyPending() ? 1 : 0;
    return count;
}

void CardDisplayPopup::DisplayPending() {
    engine::GridLayoutGroup* holder = cardHolder.Get();
    if (!holder || !cardItemDisplayerTemplate) return;
    const glm::vec3 from = zonePos ? zonePos->position() : holder->transform().position();
    // Every new view is in the layout before the first one takes its place to fly to, so none
    // flies to a place the next one takes.
    std::vector<HeroCardItemDisplayer*> views;
    for (; displayedCount_ < heroCardItemsToShow.size(); ++displayedCount_) {
        engine::GameObject& view = engine::Instantiate(*cardItemDisplayerTemplate, &holder->transform());
        views.push_back(view.GetComponent<HeroCardItemDisplayer>());
        if (!views.back()) engine::Log::Error("CardDisplayPopup | the card template has no HeroCardItemDisplayer");
    }
    const size_t first = heroCardItemsToShow.size() - views.size();
    for (size_t i = 0; i < views.size(); ++i)
        if (views[i]) views[i]->DisplayHeroCardItem(heroCardItemsToShow[first + i], from);
}

void CardDisplayPopup::DeclareWiring(engine::Wiring& w) const {
    BasePopup<CardDisplayPopup>::DeclareWiring(w);
    w.Required("doneButton", doneButton);
    w.Required("cardItemDisplayerTemplate", cardItemDisplayerTemplate);
    w.Required("zonePos", zonePos);
    w.RequiredFound("cardHolder", cardHolder);
}

}  // namespace game
