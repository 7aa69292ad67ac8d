// The lasting notice that the player's progress is not reaching the disk: a banner shown while
// any save file or the preferences keep failing to be written, hidden once they are written again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/ui/Text.h"
#include "foundation/MonoSingleton.h"

namespace game {

// Kept across scene loads (the entry scene's persistent interface). Reads engine::SaveHealth
// every frame (a version number, so nothing is done while nothing changes); it never blocks
// touches.
class SaveErrorNotice : public MonoSingleton<SaveErrorNotice> {
public:
    static constexpr const char* MESSAGE_PREFIX = "Progress cannot be saved: ";

    engine::Ref<engine::GameObject> banner;  // shown while saves fail
    engine::Ref<engine::Text> message;       // MESSAGE_PREFIX + the failure's cause

    bool IsShown() const { return shown_; }
    // The operating system's words at the end of a failure text ("No space left on device"),
    // short enough for the banner; the whole text when it has no such part.
    static std::string ShortReason(std::string_view reason);

    void OnCreate() override;
    void OnUpdate() override;
    void DeclareWiring(engine::Wiring& wiring) const override {
        wiring.Required("banner", banner);
        wiring.Required("message", message);
    }

private:
    void Refresh();

    uint64_t seenVersion_ = 0;
    bool shown_ = false;
};

}  // namespace game
