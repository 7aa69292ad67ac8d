// Text rendered with SDL_ttf into textures, kept while they are in use. The colour is part of the
// texture (the software renderer copies unmodulated textures several times faster); a fade only
// modulates alpha, so it does not render the text again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

namespace engine {

enum class TextAlign : uint8_t { Left, Center, Right };

class TextCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::string text;
        uint64_t lastUsed = 0;
    };

    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Opens the regular and bold faces from `fontDirectory` (DejaVuSans.ttf, DejaVuSans-Bold.ttf).
    // False with `error` set when SDL_ttf or a face cannot be opened.
    bool Init(SDL_Renderer* renderer, const std::string& fontDirectory, std::string* error);
    void Release();

    // The texture of `text` in `color` (its alpha is ignored) at `pixelSize`, wrapped at
    // `wrapWidth` pixels (0: no wrapping), lines aligned by `align`; nullptr for empty text or when
    // rendering failed. A hit does not allocate, nor does a miss while dropped entries' storage
    // is at hand.
    const Entry* Get(std::string_view text, int pixelSize, bool bold, int wrapWidth, TextAlign align, SDL_Color color);
    // Once per frame: drops textures unused for a few seconds.
    void EndFrame();

    int created() const { return created_; }
    size_t size() const { return entries_.size(); }

private:
    TTF_Font* Font(int pixelSize, bool bold);

    SDL_Renderer* renderer_ = nullptr;
    std::string regularPath_, boldPath_;
    std::unordered_map<int, TTF_Font*> fonts_;  // key: size × 2 + bold
    using Entries = std::unordered_map<uint64_t, Entry>;
    Entries entries_;
    // Nodes of dropped entries (and some made up front), reused for new texts so that a text
    // seen for the first time, such as a damage number, allocates nothing.
    std::vector<Entries::node_type> spare_;
    std::string scratch_;  // NUL-terminated copy for SDL_ttf
    uint64_t frame_ = 0;
    int created_ = 0;
    bool ttfStarted_ = false;
};

}  // namespace engine
