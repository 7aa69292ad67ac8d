// The clips a scene's sound players start, noted by polling their play counts once per frame
// (the headless audio device plays nothing, but the players count every start).
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/audio/AudioSource.h"
#include "interface/GlobalAudioManager.h"

namespace gk::test {

class PlayedClips {
public:
    // Call after every frame that may start a sound.
    void Poll(engine::Engine& engine) {
        std::vector<engine::AudioSource*> players;
        engine.FindObjectsOfType(players, true);
        for (engine::AudioSource* player : players) {
            auto seen = std::find_if(counts_.begin(), counts_.end(), [&](const auto& c) { return c.first.Get() == player; });
            if (seen == counts_.end()) seen = counts_.insert(counts_.end(), {engine::Ref<engine::AudioSource>(player), 0u});
            if (player->playCount() == seen->second) continue;
            seen->second = player->playCount();
            if (player->clip) names_.push_back(player->clip->name());
        }
    }

    // Whether the clip the scene's audio manager plays for `tag` was started.
    bool Has(game::ClipTag tag) const {
        const game::GlobalAudioManager* audio = game::GlobalAudioManager::Instance();
        if (!audio) return false;
        const auto config = audio->clipDict.find(tag);
        if (config == audio->clipDict.end()) return false;
        const std::string name = config->second.clip ? config->second.clip->name() : config->second.clipName;
        return std::find(names_.begin(), names_.end(), name) != names_.end();
    }

    const std::vector<std::string>& names() const { return names_; }

private:
    std::vector<std::pair<engine::Ref<engine::AudioSource>, uint32_t>> counts_;
    std::vector<std::string> names_;
};

}  // namespace gk::test
