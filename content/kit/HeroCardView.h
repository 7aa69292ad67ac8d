// The one hero card the game draws wherever a hero is shown as a card (rewards, the hero list,
// received cards): a frame in the hero's colour round a dark face, the hero's icon (its shape and
// symbol on its colour), its name, and a caption under them: an amount ("x1") or the card's level.
//
// Build a card with BuildHeroCard (size and parts shown are parameters), then fill it with
// HeroCardView::Show as often as the card it shows changes; the view keeps no card of its own.
// A component that fills a card itself (a received card's animated view, a card in the hero
// panel) can take the parts the view holds as its own icon, name and caption.
#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/Wiring.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class HeroCardSO;

// How a locked card differs: dimmed, so owned heroes stand out in a list of all of them.
enum class HeroCardTone { Owned, Locked };

// What a card shows and how large it is, in canvas units of the 1080×1920 reference. The icon and
// the texts scale with the width; the height leaves room for the parts shown.
struct HeroCardStyle {
    glm::vec2 size{190.0f, 250.0f};
    bool showName = true;
    bool showCaption = true;
    int captionLines = 1;  // room for a caption of this many lines
};

class HeroCardView : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("frame", frame);
        w.Required("face", face);
        w.Required("icon", icon);
        // A style may leave either text out.
        w.Optional("nameText", nameText);
        w.Optional("captionText", captionText);
    }
    engine::Ref<engine::Image> frame;  // the card's outline, in the hero's colour
    engine::Ref<engine::Image> face;   // a dark shade of the colour behind the icon and texts
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> captionText;
    // The largest sizes; a long name or caption line is set smaller to fit the card's width.
    int nameFontSize = 0;
    int captionFontSize = 0;

    // Shows `card`: its icon, colour and name, with `caption` under them.
    void Show(const HeroCardSO& card, std::string_view caption, HeroCardTone tone = HeroCardTone::Owned);
};

// A card of `style` under `parent`, anchored at `anchor` and moved by `offset` (a layout group
// above places it instead); empty until shown.
HeroCardView& BuildHeroCard(engine::Transform& parent, const std::string& name, const HeroCardStyle& style,
                            glm::vec2 anchor = glm::vec2(0.5f), glm::vec2 offset = glm::vec2(0.0f));

// "x3": an amount of the card received.
std::string HeroCardAmountCaption(int amount);
// "Level 2" over "Cards 3/20" (the fragments held of those the next level needs), or "Locked".
std::string HeroCardLevelCaption(const HeroCardSO& card);

}  // namespace game
