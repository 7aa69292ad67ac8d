// Item lists.
#include "progression/ItemLister.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace game {

// Shows items as views, either rebuilding the whole list or merging in one item at a time. Both
// ways create views through CreateView, which lists a view only once it is filled. Each view's
// displayedItem serves AddItem both as the item's identity and as its running total.
void ItemLister::DisplayItems(const std::vector<Item>& items) {
    for (const engine::Ref<ItemDisplayer>& view : displayedItems) {
        ItemDisplayer* displayer = view.Get();
        if (!displayer) continue;
        // Destruction waits for the end of the frame; an inactive view is out of the layout now.
        displayer->gameObject().SetActive(false);
        engine::Destroy(&displayer->gameObject());
    }
    // Cleared at once, because the old views exist until the end of the frame and a following
    // AddItem must not match them.
    displayedItems.clear();
    for (const Item& item : items) CreateView(item);
}

void ItemLister::AddItem(const Item& item) {
    for (const engine::Ref<ItemDisplayer>& view : displayedItems) {
        ItemDisplayer* displayer = view.Get();
        // Records are compared by pointer, so two records with equal names still get separate
        // views.
        if (!displayer || displayer->displayedItem.itemSO != item.itemSO) continue;
        Item sum = displayer->displayedItem;
        // Added in 64 bits before clamping: 2147483647 plus 5 stays 2147483647.
        sum.amount = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(sum.amount) + item.amount, INT_MIN, INT_MAX));
        // This also stores the sum in the view, so the next AddItem continues from it.
        displayer->DisplayItem(sum);
        return;
    }
    CreateView(item);
}

void ItemLister::CreateView(const Item& item) {
    if (!itemDisplayerTemplate) {
        engine::Log::Error("ItemLister | " + gameObject().name() + " has no itemDisplayerTemplate; item not shown");
        return;
    }
    engine::Transform* parent = itemHolder.Get();
    if (!parent) {
        engine::Log::Error("ItemLister | " + gameObject().name() + " has no itemHolder; views go under the lister");
        parent = &transform();
    }
    engine::GameObject& object = engine::Instantiate(*itemDisplayerTemplate, parent);
    ItemDisplayer* displayer = object.GetComponent<ItemDisplayer>();
    if (!displayer) {
        engine::Log::Error("ItemLister | Template " + itemDisplayerTemplate->name + " has no ItemDisplayer on its root");
        // The object is already under the parent; left there unlisted, it would not be removed by
        // DisplayItems.
        engine::Destroy(&object);
        return;
    }
    displayer->DisplayItem(item);
    displayedItems.emplace_back(displayer);
}

}  // namespace game
