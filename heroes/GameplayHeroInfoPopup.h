// The popup that shows a tapped hero's numbers: pictures and name from its card, merge stars,
// damage, fire rate, footprint and the special attack's description.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "interface/BasePopup.h"

namespace game {

class DraggableObject;

class GameplayHeroInfoPopup : public BasePopup<GameplayHeroInfoPopup> {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        BasePopup<GameplayHeroInfoPopup>::DeclareWiring(w);
        w.Required("heroIcon", heroIcon);
        w.Required("specialAttackIcon", specialAttackIcon);
        w.Required("nameLabel", nameLabel);
        w.Required("damageCounter", damageCounter);
        w.Required("fireRateCounter", fireRateCounter);
        w.Required("gridSizeCounter", gridSizeCounter);
        w.Required("abilityDescCounter", abilityDescCounter);
        w.RequiredEach("mergeLevelStars", mergeLevelStars, 4);
    }
    static constexpr glm::vec4 STAR_ON{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 STAR_OFF{0.5f, 0.5f, 0.5f, 1.0f};

    // Content settings.
    engine::Ref<engine::Image> heroIcon;
    engine::Ref<engine::Image> specialAttackIcon;
    engine::Ref<engine::Text> nameLabel;
    engine::Ref<engine::Text> damageCounter;
    engine::Ref<engine::Text> fireRateCounter;
    engine::Ref<engine::Text> gridSizeCounter;
    engine::Ref<engine::Text> abilityDescCounter;
    std::vector<engine::Ref<engine::Image>> mergeLevelStars;

    engine::Ref<DraggableObject> shownHero;

    using BasePopup::Show;
    // Fills the popup for `hero` and opens it; the battle does not pause. Called by the drag
    // manager on a tap.
    void Show(DraggableObject* hero);

    // "2/sec" for a 0.5 s interval; a hero that never fires reads "0/sec".
    static std::string FireRateText(float cooldown);
};

}  // namespace game
