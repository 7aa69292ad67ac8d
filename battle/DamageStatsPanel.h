// The small in-battle panel of the heroes with the most damage in the current wave, opened and
// closed by its button. Closed, it does no work at all: the component is disabled and the rows
// hidden; open, it redraws a few times a second, and only after new hits.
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

class HeroStatSO;

// On an always-active object of the HUD, next to (not inside) the panel it shows.
class DamageStatsPanel : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("toggleButton", toggleButton);
        w.Required("panel", panel);
        w.RequiredEach("rows", rows);
    }
    // Seconds of real time between redraws while open.
    static constexpr double REFRESH_SECONDS = 0.25;
    static constexpr const char* EMPTY_TEXT = "No damage yet this wave";

    engine::Ref<engine::Button> toggleButton;
    engine::Ref<engine::RectTransform> panel;  // shown while open
    std::vector<engine::Ref<engine::Text>> rows;  // one hero each, most damage first

    void OnCreate() override;
    void OnUpdate() override;

    void Toggle();
    void SetOpen(bool open);
    bool IsOpen() const { return isOpen; }
    // Fills the rows from the scene's damage statistics now.
    void Refresh();

    // "Fire Mage Lv 2: 1234", the way a row shows a hero.
    static std::string RowText(const HeroStatSO* type, int mergeLevel, double damage);

private:
    bool isOpen = false;
    unsigned long long shownRevision = 0;
    double lastRefresh = 0;
};

}  // namespace game
