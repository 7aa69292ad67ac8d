// The kinds of advertisement and their results, with the names the ads layer logs.
#pragma once

#include <cstdint>
#include <string_view>

namespace game {

enum class AdType : int32_t { Interstitial = 0, Rewarded = 1 };
enum class AdResult : int32_t { Success = 0, Fail = 1 };

// "Interstitial" / "Rewarded"; "Unknown" for a value outside the enumeration.
std::string_view AdTypeName(AdType type);
// "Success" / "Fail"; "Unknown" for a value outside the enumeration.
std::string_view AdResultName(AdResult result);

}  // namespace game
