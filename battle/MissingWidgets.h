// The content check shared by the end-of-level popups: one error naming every interface widget the
// scene left unset, logged when the popup is created. A popup skips what a missing widget would do.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Log.h"

namespace game {

// `widgets` pairs each content field's name with whether it is set.
inline void ReportMissingWidgets(std::string_view popup, std::initializer_list<std::pair<const char*, bool>> widgets) {
    std::string missing;
    for (const auto& [name, present] : widgets) {
        if (present) continue;
        if (!missing.empty()) missing += ", ";
        missing += name;
    }
    if (!missing.empty())
        engine::Log::Error(std::string(popup) + " | Missing widgets: " + missing + "; what they do is skipped");
}

}  // namespace game
