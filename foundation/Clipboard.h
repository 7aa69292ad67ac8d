// The system clipboard as the game sees it: a window backend installs the real one; without one
// (headless) the text is kept in memory.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace game {

// Main thread only.
class Clipboard {
public:
    using Writer = std::function<void(const std::string& text)>;

    // Keeps the text for Get() and hands it to the installed writer, if any.
    static void Set(std::string_view text);
    // The text last given to Set().
    static const std::string& Get();
    // Installed by the window backend at start-up; an empty writer goes back to memory only.
    static void SetWriter(Writer writer);
};

}  // namespace game
