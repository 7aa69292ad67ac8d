// Reads one reward item of a data file: an amount of a currency or fragments of a hero card
// ({"currency": "Gold", "amount": 100}, {"heroCard": "Archer", "amount": 5}; "random": any hero).
#pragma once

#include <optional>
#include <string>

#include "content/database/ContentReader.h"
#include "progression/ItemSO.h"

namespace game {

class ContentDatabase;
struct ContentFilesRead;

class ItemReader {
public:
    // Read after currencies.json and heroes.json; `read` says which of them could be read at all,
    // so that a reference into an unreadable file is not reported again.
    ItemReader(const ContentDatabase& db, const ContentFilesRead& read) : db_(db), read_(read) {}

    // The item at `at` with an amount of at least 1; nothing (reported) when it names no known
    // currency or hero.
    std::optional<Item> Read(ContentReader& r, const engine::JsonValue& entry, const std::string& at) const;

private:
    ItemSO* FindHeroCardItem(const std::string& hero) const;

    const ContentDatabase& db_;
    const ContentFilesRead& read_;
};

}  // namespace game
