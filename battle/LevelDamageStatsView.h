// The "Stats" view of the end-of-level popups: the damage each hero type dealt in the level, most
// first, with its share, and the level's total. Its button switches between it and the popup's
// own content.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

// On the popup's panel (always active while the popup is), next to the view it shows.
class LevelDamageStatsView : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("statsButton", statsButton);
        w.Required("view", view);
        w.RequiredEach("rows", rows);
        w.Optional("buttonLabel", buttonLabel);
        w.Optional("totalText", totalText);
    }
    static constexpr const char* SHOW_CAPTION = "Stats";
    static constexpr const char* HIDE_CAPTION = "Back";
    static constexpr const char* EMPTY_TEXT = "No hero dealt damage";

    engine::Ref<engine::Button> statsButton;
    engine::Ref<engine::Text> buttonLabel;      // SHOW_CAPTION or HIDE_CAPTION
    engine::Ref<engine::RectTransform> view;    // covers the popup's content while shown
    std::vector<engine::Ref<engine::Text>> rows;  // one hero type each
    engine::Ref<engine::Text> totalText;

    void OnCreate() override;
    // The popup opens on its own content again.
    void OnEnable() override;

    void Toggle();
    void SetShown(bool shown);
    bool IsShown() const { return isShown; }
    // Fills the rows from the scene's damage statistics.
    void Refresh();

    // "Fire Mage: 1234 (56%)".
    static std::string RowText(const std::string& typeName, double damage, double total);

private:
    bool isShown = false;
};

}  // namespace game
