// The received-cards popup.
#include "content/kit/CardDisplayKit.h"

#include "content/kit/InterfaceKit.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/ui/GridLayoutGroup.h"
#include "progression/CardDisplayPopup.h"
#include "progression/HeroCardItemDisplayer.h"

namespace game {

namespace {

using engine::GameObject;
namespace palette = ui::palette;

constexpr glm::vec2 CELL{230.0f, 300.0f};

// One received card: a slot in the grid holding the card that flies in.
const engine::Template& CardTemplate() {
    static const engine::Template templ{"ReceivedCard", [](engine::Transform* parent) -> GameObject& {
        engine::RectTransform& slot = ui::MakeRect(*parent, "ReceivedCard", glm::vec2(0.5f), CELL);
        engine::Image& card = ui::MakeImage(slot, "Card", glm::vec2(0.5f), CELL, palette::PANEL_LIGHT, "rounded");
        engine::Image& icon = ui::MakeImage(card.transform(), "Icon", {0.5f, 0.62f}, {170.0f, 170.0f}, glm::vec4(1.0f));
        engine::Text& name = ui::MakeLabel(card.transform(), "Name", "", 32, {0.5f, 0.0f}, {220.0f, 50.0f},
                                           {0.0f, 70.0f}, engine::TextAnchor::MiddleCenter, palette::TEXT, true);
        engine::Text& amount = ui::MakeLabel(card.transform(), "Amount", "", 40, {0.5f, 0.0f}, {220.0f, 50.0f},
                                             {0.0f, 28.0f}, engine::TextAnchor::MiddleCenter, palette::ACCENT, true);
        auto& displayer = slot.gameObject().AddComponent<HeroCardItemDisplayer>();
        displayer.itemIcon = &icon;
        displayer.itemName = &name;
        displayer.itemAmount = &amount;
        displayer.cardItem = &card.transform();
        return slot.gameObject();
    }};
    return templ;
}

}  // namespace

void BuildCardDisplayPopup(engine::Transform& canvas) {
    ui::PopupFrame frame = ui::MakePopupFrame(canvas, "CardDisplayPopup", "New cards!", {900.0f, 980.0f});
    // Three cards to a row, filled from the top left: a card received later never moves the
    // places of those already flying in.
    constexpr float SPACING = 25.0f;
    engine::RectTransform& holder = ui::MakeRect(*frame.panel, "CardHolder", {0.5f, 0.5f},
                                                 {3.0f * CELL.x + 2.0f * SPACING, 2.0f * CELL.y + SPACING});
    auto& grid = holder.gameObject().AddComponent<engine::GridLayoutGroup>();
    grid.SetCellSize(CELL);
    grid.SetSpacing({SPACING, SPACING});
    grid.SetChildAlignment(engine::TextAnchor::UpperLeft);
    // The cards fly in from the bottom of the panel, where the Done button waits.
    engine::RectTransform& zone = ui::MakeRect(*frame.panel, "CardZone", {0.5f, 0.0f}, {10.0f, 10.0f}, {0.0f, 200.0f});
    engine::Button& done = ui::MakeButton(*frame.panel, "DoneButton", "Done", {0.5f, 0.0f}, {400.0f, 130.0f},
                                          palette::CONFIRM, {0.0f, 110.0f});
    auto& popup = frame.object->AddComponent<CardDisplayPopup>();
    popup.doneButton = &done;
    popup.cardItemDisplayerTemplate = &CardTemplate();
    popup.zonePos = &zone;
}

}  // namespace game
