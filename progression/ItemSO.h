// Anything the game grants: a content record that knows how to put itself into the inventory.
#pragma once

#include <string>

namespace game {

struct Item;

class ItemSO {
public:
    virtual ~ItemSO() = default;

    std::string itemName;
    std::string itemIcon;  // sprite name
    std::string itemBg;    // sprite name of the backdrop

    // Grants the item and returns what was actually granted: a random card item returns the card
    // it drew, and an item that could not be given returns an amount of 0.
    virtual Item AddToInventory(int amount) = 0;
    virtual const std::string& GetName() const { return itemName; }
    virtual const std::string& GetIcon() const { return itemIcon; }
    virtual const std::string& GetItemBg() const { return itemBg; }
};

// A granted or grantable amount of an item (level, mission and daily rewards). Items are content
// records held by pointer; two entries are the same item when they point to the same record.
struct Item {
    ItemSO* itemSO = nullptr;
    int amount = 0;
};

}  // namespace game
