// One granted reward in a reward list (the win and fail popups, and every later reward screen):
// a hero card (the hero's icon, colour and name, with "x" and the amount) for a hero-card item,
// and the plain tile of the item's icon and amount for anything else (currencies). The view is
// refilled each time its list shows an item in it.
#pragma once

#include "content/kit/HeroCardView.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Template.h"
#include "engine/Wiring.h"
#include "progression/ItemDisplayer.h"
#include "progression/ItemSO.h"

namespace game {

class RewardView : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("displayer", displayer);
        w.Required("tile", tile);
        w.Required("heroCard", heroCard);
    }
    engine::Ref<ItemDisplayer> displayer;  // the view's own, which its list fills
    engine::Ref<engine::GameObject> tile;  // icon and amount, which the displayer fills
    engine::Ref<HeroCardView> heroCard;

    // Follows the displayer from here on, and shows what it already holds.
    void OnCreate() override;
    // Shows the hero card for a hero-card item, else the tile.
    void OnItemDisplayed(const Item& item);
};

// The template of a reward view, for an ItemLister: its root carries the ItemDisplayer.
const engine::Template& RewardViewTemplate();

}  // namespace game
