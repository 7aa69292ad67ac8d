// Text forms the service adapters put in their logs: numbers the same on every machine, and
// personal data only where a developer may see it.
#pragma once

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "sdk/BeaconEnvironment.h"

namespace beacon {

// The shortest text that reads back to the same value, with a '.' whatever the locale; "NaN",
// "Infinity" and "-Infinity" for the values that are not finite.
template <class Float>
inline std::string InvariantNumberText(Float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return fmt::format("{}", value);
}

// `text` in development builds; elsewhere a placeholder, for texts that may carry identifiers
// (user ids, attribution data, purchase receipts).
inline std::string PersonalDataText(const std::string& text) {
    return BeaconEnvironment::IsDevelopmentBuild() ? text : fmt::format("<{} characters, shown in development builds>", text.size());
}

}  // namespace beacon
