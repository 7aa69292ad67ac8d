// The popup that presents the hero cards just received (offers, rewards): each queued card flies
// into a grid, and Done closes the popup and empties it.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/Object.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/Wiring.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "interface/BasePopup.h"
#include "progression/HeroCardItem.h"

namespace game {

class CardDisplayPopup : public BasePopup<CardDisplayPopup> {
public:
    void DeclareWiring(engine::Wiring& w) const override;

    // Content settings.
    engine::Ref<engine::Button> doneButton;
    const engine::Template* cardItemDisplayerTemplate = nullptr;  // root carries a HeroCardItemDisplayer
    engine::Ref<engine::Transform> zonePos;                       // where the cards fly from

    // Run-time state.
    engine::Ref<engine::GridLayoutGroup> cardHolder;  // found among the popup's children
    std::vector<HeroCardItem> heroCardItemsToShow;     // from the first ShowCardItems until closed

    // Finds the card holder; Done → Hide.
    void OnCreate() override;
    // Opens the popup when cards are waiting.
    void OnUpdate() override;

    // Queues one received card. The popup opens with everything queued in the next frame; while
    // it is already open the card is presented at once, so nothing received meanwhile is lost.
    void ShowCardItems(HeroCardSO* heroCardSO, int amount);

    // Presents every queued card not yet on display.
    void Show() override;
    // Removes the presented cards and empties the queue.
    void Hide() override;

    // The cards on display now.
    [[nodiscard]] int DisplayedCount() const;

private:
    void DisplayPending();
    size_t displayedCount_ = 0;  // queued entries already presented
};

}  // namespace game
