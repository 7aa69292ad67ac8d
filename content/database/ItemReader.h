// Reads one reward item of any data file: an amount of a currency ("currency") or fragments of a
// hero card ("heroCard": a hero's name, or "random" for any hero).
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
    // Read after currencies.json and heroes.json; `read` says which of those could be read at all.
    ItemReader(const ContentDatabase& db, const ContentFilesRead& read) : db_(db), read_(read) {}

    // The item of `entry` with its "amount" (at least `minAmount`); none after reporting a fault.
    std::optional<Item> Read(ContentReader& r, const engine::JsonValue& entry, const std::string& at,
                             int minAmount = 1) const;

private:
    ItemSO* FindHeroCardItem(const std::string& hero) const;

    const ContentDatabase& db_;
    const ContentFilesRead& read_;
};

}  // namespace game
