// Reads one reward named in a data file: an amount of a currency, {"currency": "Gem", "amount": 5},
// or fragments of a hero card, {"heroCard": "Archer", "amount": 2} ("random": of any hero).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "content/database/ContentReader.h"
#include "progression/HeroCardItemSO.h"
#include "progression/ItemSO.h"

namespace game {

class ContentDatabase;
struct ContentFilesRead;

class ItemReader {
public:
    // Read after currencies.json and heroes.json; `read` says which of them could be read at all.
    ItemReader(const ContentDatabase& db, const ContentFilesRead& read) : db_(db), read_(read) {}

    // The item and its amount (at least `minAmount`); nothing when it names no known item (reported,
    // unless the file it refers to could not be read).
    std::optional<Item> Read(ContentReader& r, const engine::JsonValue& entry, const std::string& at, int minAmount = 1) const;
    // A hero's card item by the hero's name; null when there is none.
    HeroCardItemSO* FindHeroCardItem(std::string_view hero) const;

private:
    const ContentDatabase& db_;
    const ContentFilesRead& read_;
};

}  // namespace game
