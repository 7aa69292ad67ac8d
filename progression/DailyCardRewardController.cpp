// The card of the day.
#include "progression/DailyCardRewardController.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "progression/HeroCardSO.h"

namespace game {

// Picks one card of the list by today's date and stores it as the offer's item, over whatever the
// base step left there, then fills the icon and the name from it. An empty list and a null entry
// end the same way: the icon is hidden, the name cleared and the button disabled.
void DailyCardRewardController::OnCreate() {
    AdRewardController::OnCreate();
    HeroCardItemSO* card = nullptr;
    if (!heroCardItems.empty()) {
        const int index = CardIndexForDate(engine::Clock::Now(), static_cast<int>(heroCardItems.size()));
        card = heroCardItems[static_cast<size_t>(index)];
    }
    item = card;
    if (!card) {
        LogError("has no card to offer today; it shows nothing");
        if (engine::Image* icon = heroIcon.Get()) icon->gameObject().SetActive(false);
        if (engine::Text* name = heroName.Get()) name->SetText("");
        if (engine::Button* b = button.Get()) b->SetInteractable(false);
        return;
    }
    if (engine::Image* icon = heroIcon.Get()) icon->SetSprite(card->GetIcon());
    if (engine::Text* name = heroName.Get()) name->SetText(card->heroCardSO ? card->heroCardSO->heroName : card->GetName());
}

int DailyCardRewardController::CardIndexForDate(const engine::DateTime& date, int count) {
    if (count < 1) return 0;
    // Only the sum of day and month seeds the draw: 3 April and 4 March both give 7, so the same
    // count yields the same index.
    engine::Pcg32 draw(static_cast<uint64_t>(date.day + date.month), engine::Random::STREAM);
    return static_cast<int>(draw.NextBelow(static_cast<uint32_t>(count)));
}

void DailyCardRewardController::DeclareWiring(engine::Wiring& w) const {
    AdRewardController::DeclareWiring(w);
    w.RequiredEach("heroCardItems", heroCardItems);
    w.Required("heroIcon", heroIcon);
    w.Required("heroName", heroName);
}

}  // namespace game
