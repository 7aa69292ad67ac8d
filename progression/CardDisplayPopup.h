// The popup that presents the cards just received (level rewards, offers, daily rewards): every
// card queued within one frame is shown in one opening, each flying in from a point.
#pragma once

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
    void DeclareWiring(engine::Wiring& w) const override {
        BasePopup<CardDisplayPopup>::DeclareWiring(w);
        w.Required("doneButton", doneButton);
        w.Required("cardItemDisplayerTemplate", cardItemDisplayerTemplate);
        w.Required("zonePos", zonePos);
        w.RequiredFound("cardHolder", cardHolder);
    }
    // Content. The template (its root carries a HeroCardItemDisplayer) outlives the scene.
    engine::Ref<engine::Button> doneButton;
    const engine::Template* cardItemDisplayerTemplate = nullptr;
    engine::Ref<engine::Transform> zonePos;  // where the cards fly from
    // Run-time: the grid layout group among the popup's children, found when created.
    engine::Ref<engine::GridLayoutGroup> cardHolder;
    std::vector<HeroCardItem> heroCardItemsToShow;

    void OnCreate() override;
    // Opens the popup for whatever was queued while it was closed.
    void OnUpdate() override;

    // Queues one received card; a closed popup presents the queue on the next frame, an open one
    // shows the card at once.
    void ShowCardItems(HeroCardSO* heroCardSO, int amount);

    void Show() override;
    // Closes, removes the shown cards and empties the queue.
    void Hide() override;

    // The cards on display now.
    int DisplayedCount() const;

private:
    void Display(const HeroCardItem& item);
};

}  // namespace game
