// Font faces and cached text textures.
#include "engine/backend/sdl/TextCache.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/Log.h"

namespace engine {

namespace {

// Renders text into textures and returns the same texture again while the text and its look stay
// the same. Get hashes its arguments into a key and returns the stored entry on a match; otherwise
// it renders with a face from Font and stores the result. EndFrame advances the frame counter that
// Get stamps on entries and moves stale map nodes to a spare list, from which Get refills them.
// Init must run before Get, and Release before the renderer is destroyed. A pointer from Get holds
// only until its entry is dropped or refilled, so fetch it again each frame.
constexpr uint64_t KEEP_FRAMES = 240;  // unused this long, a text texture is dropped
constexpr size_t MAX_ENTRIES = 1024;
constexpr int MAX_PIXEL_SIZE = 400;
constexpr size_t SPARE_ENTRIES = 256;  // made up front: new texts of the first seconds
constexpr size_t TEXT_CAPACITY = 48;   // characters a spare entry holds without allocating

// Get compares the stored text on a hit but relies on this hash for the other arguments, so
// anything new that changes the picture must be mixed in here. Size 24 gives `extra` 49 in bold
// and 48 in regular. Alpha is left out.
uint64_t Key(std::string_view text, int pixelSize, bool bold, int wrapWidth, TextAlign align, SDL_Color color) {
    uint64_t h = 1469598103934665603ull;
    for (char c : text) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    const uint64_t extra = static_cast<uint64_t>(pixelSize) << 1 | (bold ? 1u : 0u);
    const uint64_t rgb = static_cast<uint64_t>(color.r) << 16 | static_cast<uint64_t>(color.g) << 8 | color.b;
    h ^= (extra * 0x9E3779B97F4A7C15ull) ^ (static_cast<uint64_t>(wrapWidth) << 40) ^
         (static_cast<uint64_t>(align) << 60);
    return (h ^ (rgb * 0xC2B2AE3D27D4EB4Full)) * 1099511628211ull;
}

}  // namespace

TextCache::~TextCache() { Release(); }

bool TextCache::Init(SDL_Renderer* renderer, const std::string& fontDirectory, std::string* error) {
    Release();
    renderer_ = renderer;
    if (TTF_Init() != 0) {
        if (error) *error = std::string("SDL_ttf: ") + TTF_GetError();
        return false;
    }
    ttfStarted_ = true;
    // Room for 1024 + 256 = 1280 nodes, so filling the map that far causes no rehash.
    entries_.reserve(MAX_ENTRIES + SPARE_ENTRIES);
    spare_.reserve(MAX_ENTRIES + SPARE_ENTRIES);
    scratch_.reserve(TEXT_CAPACITY * 4);
    for (size_t i = 0; i < SPARE_ENTRIES; ++i) {
        // A node handle cannot be built on its own, so each is made in the map and taken out
        // again, which leaves the map empty.
        Entries::node_type node = entries_.extract(entries_.emplace(i, Entry{}).first);
        node.mapped().text.reserve(TEXT_CAPACITY);
        spare_.push_back(std::move(node));
    }
    regularPath_ = fontDirectory + "/DejaVuSans.ttf";
    boldPath_ = fontDirectory + "/DejaVuSans-Bold.ttf";
    // Font opens faces on first use; probing both here reports a missing file at start-up instead.
    for (const std::string* path : {&regularPath_, &boldPath_}) {
        TTF_Font* probe = TTF_OpenFont(path->c_str(), 16);
        if (!probe) {
            if (error) *error = "cannot open font " + *path + ": " + TTF_GetError();
            return false;
        }
        TTF_CloseFont(probe);
    }
    return true;
}

// Spare nodes hold no texture, because EndFrame nulls the pointer first. Fonts must be closed
// before TTF_Quit.
void TextCache::Release() {
    for (auto& [key, entry] : entries_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    entries_.clear();
    spare_.clear();
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
    if (ttfStarted_) TTF_Quit();
    ttfStarted_ = false;
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
    const int key = pixelSize * 2 + (bold ? 1 : 0);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), pixelSize);
    if (!font) {
        Log::Error(std::string("text: cannot open font: ") + TTF_GetError());
        return nullptr;
    }
    fonts_.emplace(key, font);
    return font;
}

const TextCache::Entry* TextCache::Get(std::string_view text, int pixelSize, bool bold, int wrapWidth, TextAlign align,
                                       SDL_Color color) {
    if (text.empty() || pixelSize <= 0 || !renderer_) return nullptr;
    // Adjusted before the key is made, so sizes 500 and 400 share one entry and a fading colour
    // keeps finding the opaque texture.
    pixelSize = std::min(pixelSize, MAX_PIXEL_SIZE);
    wrapWidth = std::max(wrapWidth, 0);
    color.a = 255;
    const uint64_t key = Key(text, pixelSize, bold, wrapWidth, align, color);
    auto it = entries_.find(key);
    if (it != entries_.end() && it->second.text == text) {
        it->second.lastUsed = frame_;
        return it->second.texture ? &it->second : nullptr;
    }

    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return nullptr;
    scratch_.assign(text);
    SDL_Surface* surface = nullptr;
    if (wrapWidth > 0 || scratch_.find('\n') != std::string::npos) {
        // Alignment is stored in the font, which texts of this size and weight share, so it is set
        // before each wrapped render.
        TTF_SetFontWrappedAlign(font, align == TextAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == TextAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                                   : TTF_WRAPPED_ALIGN_RIGHT);
        surface = TTF_RenderUTF8_Blended_Wrapped(font, scratch_.c_str(), color, static_cast<Uint32>(wrapWidth));
    } else {
        surface = TTF_RenderUTF8_Blended(font, scratch_.c_str(), color);
    }
    if (it == entries_.end()) {
        if (!spare_.empty()) {
            Entries::node_type node = std::move(spare_.back());
            spare_.pop_back();
            // A key can be changed only while its node is outside the map.
            node.key() = key;
            it = entries_.insert(std::move(node)).position;
        } else {
            it = entries_.emplace(key, Entry{}).first;
        }
    } else if (it->second.texture) {
        SDL_DestroyTexture(it->second.texture);  // another text with the same key
    }
    Entry& entry = it->second;
    entry.text.assign(text);
    entry.lastUsed = frame_;
    entry.texture = nullptr;
    entry.width = entry.height = 0;
    // A failed render leaves the entry with a null texture, so asking again returns nullptr from
    // the lookup without another attempt until the entry is dropped.
    if (surface) {
        entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        entry.width = surface->w;
        entry.height = surface->h;
        SDL_FreeSurface(surface);
        if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    ++created_;
    return entry.texture ? &entry : nullptr;
}

void TextCache::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0 && entries_.size() <= MAX_ENTRIES) return;
    // An entry last used at frame 10 survives the sweep at 240 (230 frames) and goes at 300 (290).
    // Above the limit, only entries used in the last two frames stay.
    const uint64_t keep = entries_.size() > MAX_ENTRIES ? 2 : KEEP_FRAMES;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > keep) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it->second.texture = nullptr;
            // Taken before extract, which invalidates `it` but no other iterator.
            const auto next = std::next(it);
            spare_.push_back(entries_.extract(it));
            it = next;
        } else {
            ++it;
        }
    }
}

}  // namespace engine
