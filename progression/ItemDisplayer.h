// One small item view: an amount over the item's icon and backdrop.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/ItemSO.h"

namespace game {

class ItemDisplayer : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("itemAmount", itemAmount);
        w.Required("itemIcon", itemIcon);
        w.Required("itemBg", itemBg);
    }
    // Content.
    engine::Ref<engine::Text> itemAmount;
    engine::Ref<engine::Image> itemIcon;
    engine::Ref<engine::Image> itemBg;

    Item displayedItem;

    // Raised at the end of DisplayItem with the item shown. Its subscribers are components of the
    // same view that show more of the item (a hero card's name and colour), so they live and die
    // with the displayer.
    engine::Event<const Item&> ItemDisplayedEvent;

    // Remembers the item and shows its amount (plain decimal), icon and backdrop.
    void DisplayItem(const Item& item);
};

}  // namespace game
