// Names of the advertisement kinds and results, as the ads layer writes them to the log.
#include "monetization/AdType.h"

namespace game {

std::string_view AdTypeName(AdType type) {
    switch (type) {
        case AdType::Interstitial: return "Interstitial";
        case AdType::Rewarded: return "Rewarded";
    }
    return "Unknown";
}

std::string_view AdResultName(AdResult result) {
    switch (result) {
        case AdResult::Success: return "Success";
        case AdResult::Fail: return "Fail";
    }
    return "Unknown";
}

}  // namespace game
