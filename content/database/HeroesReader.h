// Reads heroes.json: every hero type with its numbers, special attack, footprint, look, card and
// templates, and the heroes' cards as reward items.
#pragma once

#include <glm/vec2.hpp>

#include "content/database/ContentReader.h"

namespace game {

class ContentDatabase;

class HeroesReader {
public:
    explicit HeroesReader(ContentDatabase& db) : db_(db) {}
    void Read(ContentReader& r);

private:
    void ReadHero(ContentReader& r, const engine::JsonValue& entry, const std::string& at);
    glm::ivec2 ReadFootprint(ContentReader& r, const engine::JsonValue& entry, const std::string& at);
    // Each hero's card fragments as a reward item, and a card of any hero drawn at random.
    void MakeHeroCardItems();

    ContentDatabase& db_;
    float outlineWidth_ = 0.14f;
    float outlineAlpha_ = 0.95f;
};

}  // namespace game
