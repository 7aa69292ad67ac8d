// Item views.
#include "progression/ItemDisplayer.h"

#include <string>

namespace game {

// Stores a copy of the item before updating the widgets, so subscribers of the closing event get
// that stored copy, even when it has no record.
void ItemDisplayer::DisplayItem(const Item& item) {
    displayedItem = item;
    if (engine::Text* text = itemAmount.Get()) text->SetText(std::to_string(item.amount));
    if (item.itemSO) {
        if (engine::Image* icon = itemIcon.Get()) icon->SetSprite(item.itemSO->GetIcon());
        if (engine::Image* bg = itemBg.Get()) bg->SetSprite(item.itemSO->GetItemBg());
    }
    ItemDisplayedEvent.Raise(displayedItem);
}

}  // namespace game
