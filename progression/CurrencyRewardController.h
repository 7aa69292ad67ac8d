// A shop offer paid with a currency (gold or gems).
#pragma once

#include "progression/BaseRewardController.h"
#include "progression/ResourceType.h"

namespace game {

class CurrencyRewardController : public BaseRewardController {
public:
    void DeclareWiring(engine::Wiring& w) const override;
    static constexpr const char* NOT_ENOUGH_MESSAGE = "You can get it from the gem offer menu.";

    // Content settings.
    engine::Ref<engine::Text> costTmp;
    int cost = 0;  // never negative (content); 0 is free up to the limit
    ResourceType resourceType = ResourceType::Gem;

    // While claims are left: spends the cost and claims, or shows the toast and changes nothing.
    void OnTap() override;
    // The base view and the cost.
    void UpdateOfferView() override;
};

}  // namespace game
