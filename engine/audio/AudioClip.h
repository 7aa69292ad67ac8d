// A sound: a name, a length and optionally its samples (sounds are synthesised by our own tool
// and loaded by name by the content's clip list).
#pragma once

#include <string>
#include <vector>

namespace engine {

// Shared between players through std::shared_ptr<const AudioClip>; a player compares clips by
// identity.
class AudioClip {
public:
    AudioClip(std::string name, float lengthSeconds, int frequency = 0, int channels = 0,
              std::vector<float> samples = {})
        : name_(std::move(name)),
          length_(lengthSeconds > 0.0f ? lengthSeconds : 0.0f),
          frequency_(frequency),
          channels_(channels),
          samples_(std::move(samples)) {}

    const std::string& name() const { return name_; }
    float length() const { return length_; }  // seconds at pitch 1
    int frequency() const { return frequency_; }  // samples per second per channel, 0 without samples
    int channels() const { return channels_; }
    // Interleaved, −1 to 1; empty when the mixer synthesises or loads the sound by name.
    const std::vector<float>& samples() const { return samples_; }

private:
    std::string name_;
    float length_;
    int frequency_;
    int channels_;
    std::vector<float> samples_;
};

}  // namespace engine
