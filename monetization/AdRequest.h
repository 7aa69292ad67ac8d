// One advertisement request: its kind and its placement name. A value, copied, never shared.
#pragma once

#include <string>

#include "monetization/AdType.h"

namespace game {

struct AdRequest {
    AdType adType = AdType::Rewarded;
    // The placement; a rewarded request must name one (an empty one is refused at once).
    std::string rwItem;
};

}  // namespace game
