// One configured sound: which tag it answers to, its clip and how a player plays it.
#pragma once

#include <memory>
#include <string>

#include "engine/Json.h"
#include "engine/audio/AudioClip.h"
#include "interface/ClipTag.h"

namespace game {

struct ClipConfig {
    std::string Name;             // label for the content editor
    ClipTag tag = ClipTag::None;  // None is refused by the audio manager
    std::shared_ptr<const engine::AudioClip> clip;
    bool loop = false;         // music, ambience
    bool ignorePause = false;  // keeps playing while audio is paused
    float volume = 0.5f;       // 0..1
    float pitch = 1.0f;        // base pitch; each play varies it by up to ±0.1

    // How a content file names the clip: the mixer synthesises or loads the sound by name, and the
    // length times one-shots on the headless device. Used when `clip` is not set.
    std::string clipName;
    float clipLength = 0.0f;  // seconds at pitch 1

    // `clip`, or a clip made from `clipName` and `clipLength`, or null when neither is given.
    std::shared_ptr<const engine::AudioClip> ResolveClip() const {
        if (clip || clipName.empty()) return clip;
        return std::make_shared<const engine::AudioClip>(clipName, clipLength);
    }
};

GK_JSON_FIELDS(ClipConfig, Name, tag, clipName, clipLength, loop, ignorePause, volume, pitch)

}  // namespace game
