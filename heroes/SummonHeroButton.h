// The gold-priced summon button: re-rolls the roster's offer at a price that grows with each
// summon of a wave, pays each wave's gold reward and keeps the battle's gold for resuming.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/SaveData.h"

namespace game {

class ResourceController;

class SummonHeroButton : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("costText", costText);
        w.RequiredFound("summonButton", summonButton);
        w.RequiredFound("resource", resource);
    }
    static constexpr const char* SAVE_NAME = "SummonButton";  // resume record
    static constexpr glm::vec4 UNAFFORDABLE_COLOR{0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr glm::vec4 AFFORDABLE_COLOR{1.0f, 1.0f, 1.0f, 1.0f};

    struct Data : SaveData {
        int goldCount = 0;  // the battle's gold at the end of the last finished wave
        GK_JSON_MEMBER_FIELDS_DERIVED(Data, SaveData, goldCount)
    };

    // Raised after each paid summon. The bot's tally listens, bound to the button's lifetime.
    engine::Event<> HeroSummonedEvent;

    // Content settings.
    int costAmount = 10;            // price of the first summon after a wave
    int costIncreasePerSummon = 5;  // added by every summon
    engine::Ref<engine::Text> costText;

    int summonCount = 0;  // summons since the last wave ended
    int currentCost = 0;
    engine::Ref<engine::Button> summonButton;  // the first button among its descendants
    engine::Ref<ResourceController> resource;  // the battle's gold
    Data data;

    void OnCreate() override;
    // Takes the battle's gold from the record (or the controller's starting amount) and follows
    // the waves.
    void OnStart() override;

    // Summons when the gold suffices and no wave runs; otherwise nothing.
    void OnTapSummon();
    // Pays the wave's reward, resets the price and stores the gold.
    void OnWaveFinished();
    // The price, its label and the greyed look when the gold does not reach it.
    void UpdateCost();

    // costAmount + summonCount × costIncreasePerSummon, computed wide and kept within 0..INT32_MAX
    // (a negative step must not make a summon pay the player).
    static int ComputeCost(int costAmount, int summonCount, int costIncreasePerSummon);
};

}  // namespace game
