// Reward views.
#include "content/kit/RewardView.h"

#include "content/kit/InterfaceKit.h"
#include "engine/ui/RectTransform.h"
#include "progression/HeroCardItemSO.h"

namespace game {

namespace {

namespace palette = ui::palette;

// Shows a granted reward with one of two faces, a plain tile or a hero card, both built in advance
// under the same root. The template puts an ItemDisplayer and a RewardView on that root; when the
// displayer shows an item, its event reaches the view, which picks the face by the item's type.
// Refilling a view therefore switches faces without creating objects.
constexpr glm::vec2 TILE_SIZE{180.0f, 180.0f};
const HeroCardStyle CARD_STYLE{{210.0f, 280.0f}};  // the view is as large as the card

}  // namespace

// Without a displayer nothing is subscribed, and the view keeps the face it was built with.
void RewardView::OnCreate() {
    ItemDisplayer* shown = displayer.Get();
    if (!shown) return;
    shown->ItemDisplayedEvent.Subscribe<&RewardView::OnItemDisplayed>(this);
    // A view created under a hidden list is created only when the list is first shown, after its
    // displayer was filled.
    if (shown->displayedItem.itemSO) OnItemDisplayed(shown->displayedItem);
}

void RewardView::OnItemDisplayed(const Item& item) {
    // The cast gives null for a null item as well as for another item type. A hero-card item with
    // no card set also ends up on the tile.
    const auto* cardItem = dynamic_cast<const HeroCardItemSO*>(item.itemSO);
    const HeroCardSO* card = cardItem ? cardItem->heroCardSO : nullptr;
    // The tile is switched before the card view is checked, so it still follows the item when no
    // card view is wired.
    if (engine::GameObject* plain = tile.Get()) plain->SetActive(card == nullptr);
    HeroCardView* view = heroCard.Get();
    if (!view) return;
    view->gameObject().SetActive(card != nullptr);
    if (card) view->Show(*card, HeroCardAmountCaption(item.amount));
}

const engine::Template& RewardViewTemplate() {
    static const engine::Template templ{"Reward", [](engine::Transform* parent) -> engine::GameObject& {
        engine::RectTransform& root = ui::MakeRect(*parent, "Reward", glm::vec2(0.5f), CARD_STYLE.size);
        engine::Image& tile = ui::MakeImage(root, "Tile", glm::vec2(0.5f), TILE_SIZE, palette::PANEL_LIGHT, "rounded");
        engine::Image& icon = ui::MakeImage(tile.transform(), "Icon", {0.5f, 0.62f}, {100.0f, 100.0f}, glm::vec4(1.0f));
        engine::Text& amount = ui::MakeLabel(tile.transform(), "Amount", "", 48, {0.5f, 0.0f}, {170.0f, 70.0f},
                                             {0.0f, 40.0f}, engine::TextAnchor::MiddleCenter, palette::TEXT, true);
        HeroCardView& card = BuildHeroCard(root, "HeroCard", CARD_STYLE);
        // The tile is the starting face; the card stays hidden until a hero-card item is
        // displayed.
        card.gameObject().SetActive(false);

        auto& displayer = root.gameObject().AddComponent<ItemDisplayer>();
        displayer.itemIcon = &icon;
        displayer.itemAmount = &amount;
        displayer.itemBg = &tile;
        auto& view = root.gameObject().AddComponent<RewardView>();
        view.displayer = &displayer;
        view.tile = &tile.gameObject();
        view.heroCard = &card;
        return root.gameObject();
    }};
    return templ;
}

}  // namespace game
