// A list of item views (rewards given, an offer's contents), usually laid out by a grid under
// itemHolder.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/Wiring.h"
#include "progression/ItemDisplayer.h"
#include "progression/ItemSO.h"

namespace game {

class ItemLister : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("itemHolder", itemHolder);
        w.Required("itemDisplayerTemplate", itemDisplayerTemplate);
    }
    // Content.
    engine::Ref<engine::Transform> itemHolder;            // parent of the views
    const engine::Template* itemDisplayerTemplate = nullptr;  // root carries an ItemDisplayer

    std::vector<engine::Ref<ItemDisplayer>> displayedItems;  // in creation order

    // Destroys every view shown and creates one per entry, in order (equal items are not merged).
    void DisplayItems(const std::vector<Item>& items);
    // Adds the amount to the view already showing the same ItemSO (saturating at the 32-bit
    // limits), or appends a new view.
    void AddItem(const Item& item);

private:
    void CreateView(const Item& item);
};

}  // namespace game
