// The animated view of one received hero card: it grows in spinning while flying from a point to
// its place in the layout, then pops.
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/Wiring.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/HeroCardItem.h"

namespace game {

class HeroCardItemDisplayer : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("itemIcon", itemIcon);
        w.Required("itemAmount", itemAmount);
        w.Required("itemName", itemName);
        w.Required("cardItem", cardItem);
    }
    static constexpr float GROW_SECONDS = 1.5f;
    static constexpr float SPIN_DEGREES = 1080.0f;  // three turns about world up
    static constexpr float SPIN_SECONDS = 1.5f;
    static constexpr float MOVE_SECONDS = 1.8f;
    static constexpr float PUNCH = 0.5f;
    static constexpr float PUNCH_SECONDS = 0.5f;

    // Content.
    engine::Ref<engine::Image> itemIcon;
    engine::Ref<engine::Text> itemAmount;
    engine::Ref<engine::Text> itemName;
    // The card that animates: a child of the view, so the layout places the view and the card
    // flies to where the layout put it.
    engine::Ref<engine::Transform> cardItem;
    // Paints the rest of the card for the hero shown (its colours); optional.
    std::function<void(const HeroCardItem& heroCardItem)> paintCard;

    // Fills the view ("x" and the amount, the hero's icon and name) and starts the animation from
    // `spawnPos` (world space). The view's layout is brought up to date first.
    void DisplayHeroCardItem(const HeroCardItem& heroCardItem, const glm::vec3& spawnPos);

    // The card's tweens end without completing.
    void OnDestroy() override;
};

}  // namespace game
