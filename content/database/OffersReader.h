// Reads offers.json: the shop's offers in display order, each with its own save name, its reward
// per claim, its claims per day and its payment (advertisement, currency, or the card of the day).
#pragma once

#include "content/database/ContentReader.h"

namespace game {

class ContentDatabase;
struct ContentFilesRead;

class OffersReader {
public:
    // Read after currencies.json and heroes.json; `read` says which of them could be read at all.
    OffersReader(ContentDatabase& db, const ContentFilesRead& read) : db_(db), read_(read) {}
    void Read(ContentReader& r);

private:
    void ReadOffer(ContentReader& r, const engine::JsonValue& entry, const std::string& at);

    ContentDatabase& db_;
    const ContentFilesRead& read_;
};

}  // namespace game
