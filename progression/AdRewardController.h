// A shop offer paid by watching a rewarded advertisement.
#pragma once

#include "monetization/AdRequest.h"
#include "monetization/AdType.h"
#include "progression/BaseRewardController.h"

namespace game {

class AdRewardController : public BaseRewardController {
public:
    void DeclareWiring(engine::Wiring& w) const override;
    static constexpr const char* AD_FAILED_MESSAGE = "Error displaying ad. Try again later!";

    AdRequest adRequest;  // content: Rewarded, with the offer's own placement

    // While claims are left, asks the ads layer for the advertisement; only a Success claims.
    void OnTap() override;
    void AfterRewarded(AdResult result);
};

}  // namespace game
