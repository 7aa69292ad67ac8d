// Reads economy.json: energy, the revive offer, the advertisement placements and the local test
// advertisements.
#pragma once

#include "content/database/ContentReader.h"

namespace game {

class ContentDatabase;

class EconomyReader {
public:
    // `currenciesListed`: whether currencies.json could be read (the revive names its currency).
    EconomyReader(ContentDatabase& db, bool currenciesListed) : db_(db), currenciesListed_(currenciesListed) {}
    void Read(ContentReader& r);

private:
    ContentDatabase& db_;
    bool currenciesListed_;
};

}  // namespace game
