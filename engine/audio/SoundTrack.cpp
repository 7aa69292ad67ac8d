// Tones, noise and envelopes summed into one buffer.
#include "engine/audio/SoundTrack.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Mixes a sound voice by voice into one mono float buffer. Each Add turns seconds into sample
// positions, grows the buffer to fit and adds its wave or filtered noise, shaped by the shared
// envelope, on top of what is there. The sum may pass 1 while voices pile up, because Finish
// scales it at the end, so Finish comes after the last voice.
constexpr float TWO_PI = 6.2831853f;

// `time` is seconds into the voice and `u` its progress from 0 to 1. Halfway through the attack
// the rise is 0.5; halfway through the voice a curve of 2 leaves 0.25.
float Envelope(float time, float u, float attack, float curve) {
    const float rise = attack > 0 ? std::min(1.0f, time / attack) : 1.0f;
    return rise * std::pow(1.0f - u, curve);
}

}  // namespace

// The lowest bit is forced on because the generator would stay at 0 forever if it started there.
SoundTrack::SoundTrack(int sampleRate, uint32_t seed) : rate_(sampleRate), noise_(seed | 1u) {}

void SoundTrack::Add(const Tone& t) {
    const int first = Index(t.start), count = Index(t.length);
    Reserve(first + count);
    // Counted in cycles and summed sample by sample, so the wave stays continuous while the sweep
    // and vibrato change the pitch.
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(count);
        const float time = static_cast<float>(i) / static_cast<float>(rate_);
        // Equal time gives equal musical intervals: 440 to 880 Hz passes 622 Hz halfway. `from` is
        // a divisor and must not be 0.
        float f = t.from * std::pow(t.to / t.from, u);
        if (t.vibratoHz > 0) f *= 1.0f + t.vibratoDepth * std::sin(TWO_PI * t.vibratoHz * time);
        phase += f / static_cast<float>(rate_);
        phase -= std::floor(phase);
        const float p = static_cast<float>(phase);
        float s = 0;
        switch (t.wave) {
            case Wave::Sine: s = std::sin(TWO_PI * p); break;
            case Wave::Triangle: s = 4.0f * std::abs(p - 0.5f) - 1.0f; break;
            case Wave::Square: s = p < 0.5f ? 0.7f : -0.7f; break;
            case Wave::Saw: s = 2.0f * p - 1.0f; break;
        }
        samples_[static_cast<size_t>(first + i)] += s * t.gain * Envelope(time, u, t.attack, t.curve);
    }
}

void SoundTrack::Add(const Noise& n) {
    const int first = Index(n.start), count = Index(n.length);
    Reserve(first + count);
    float low = 0;
    for (int i = 0; i < count; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(count);
        const float time = static_cast<float>(i) / static_cast<float>(rate_);
        const float cutoff = n.cutoffFrom * std::pow(n.cutoffTo / n.cutoffFrom, u);
        // The share of the gap to the new value closed per sample: 4000 Hz at a rate of 44100
        // gives about 0.43.
        const float a = 1.0f - std::exp(-TWO_PI * cutoff / static_cast<float>(rate_));
        low += a * (White() - low);
        samples_[static_cast<size_t>(first + i)] += low * n.gain * 1.8f * Envelope(time, u, n.attack, n.curve);
    }
}

void SoundTrack::Arpeggio(float start, float gap, std::initializer_list<float> notes, Tone shape) {
    float t = start;
    for (float f : notes) {
        shape.start = t;
        shape.from = shape.to = f;
        Add(shape);
        t += gap;
    }
}

// Takes the next value of the sequence that also feeds the noise, so an extra call changes any
// noise added later.
float SoundTrack::Random01() { return (White() + 1.0f) * 0.5f; }

std::vector<float> SoundTrack::Finish(float peak) {
    float top = 0;
    for (float s : samples_) top = std::max(top, std::abs(s));
    const float g = top > 0 ? peak / top : 0;
    // At most half the track, so the two fades cannot overlap: 132 samples at 44100, but 50 for a
    // track of 100.
    const int fade = std::min<int>(Index(0.003f), static_cast<int>(samples_.size()) / 2);
    for (size_t i = 0; i < samples_.size(); ++i) {
        float s = samples_[i] * g;
        const size_t fromEnd = samples_.size() - 1 - i;
        if (i < static_cast<size_t>(fade)) s *= static_cast<float>(i) / static_cast<float>(fade);
        if (fromEnd < static_cast<size_t>(fade)) s *= static_cast<float>(fromEnd) / static_cast<float>(fade);
        samples_[i] = std::clamp(s, -1.0f, 1.0f);
    }
    return std::exchange(samples_, {});
}

int SoundTrack::Index(float seconds) const {
    return std::max(0, static_cast<int>(seconds * static_cast<float>(rate_)));
}

// Changes the size, not just the capacity; new samples start at 0 so that voices can add to them.
void SoundTrack::Reserve(int count) {
    if (static_cast<int>(samples_.size()) < count) samples_.resize(static_cast<size_t>(count), 0.0f);
}

float SoundTrack::White() {
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    return static_cast<float>(noise_) / 2147483648.0f - 1.0f;
}

}  // namespace engine
