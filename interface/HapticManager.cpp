// Haptic triggering with the one-per-frame rule.
#include "interface/HapticManager.h"

#include <array>
#include <cstdint>
#include <optional>

#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/Time.h"

namespace game {

namespace {
constexpr size_t PRESET_COUNT = static_cast<size_t>(engine::HapticPreset::SoftImpact) + 1;

// The frame of each preset's last play; empty = never played, so the first trigger of a run
// vibrates even in frame 0.
class HapticTriggerFrames : public engine::EngineSystem {
public:
    // Sorted after every other system, so that creating it during another system's phase (a button
    // released in the input phase) moves none of them.
    int order() const override { return 1 << 20; }

    std::array<std::optional<uint64_t>, PRESET_COUNT> triggerFrameDict{};
};
}  // namespace

void HapticManager::Trigger(engine::HapticPreset type) {
    const auto index = static_cast<size_t>(type);
    if (type == engine::HapticPreset::None || index >= PRESET_COUNT) return;
    auto& frames = engine::Engine::Current().GetSystem<HapticTriggerFrames>().triggerFrameDict;
    if (!GetHapticState()) return;
    const uint64_t now = engine::Time::frameCount();
    if (frames[index] == now) return;
    frames[index] = now;
    engine::Haptics::Play(type);
}

bool HapticManager::GetHapticState() { return engine::Preferences::GetInt(STATE_KEY, 1) == 1; }

void HapticManager::SetHapticState(bool state) { engine::Preferences::SetInt(STATE_KEY, state ? 1 : 0); }

void HapticManager::InitilaizeHaptic() { engine::Haptics::Init(); }

void HapticManager::ReleaseHaptic() { engine::Haptics::Release(); }

}  // namespace game
