// Reads currencies.json: the currencies, their counters' icons and starting counts, each also a
// reward item.
#pragma once

#include <optional>
#include <string>

#include "content/database/ContentReader.h"
#include "progression/ResourceType.h"

namespace game {

class ContentDatabase;

class CurrenciesReader {
public:
    explicit CurrenciesReader(ContentDatabase& db) : db_(db) {}
    void Read(ContentReader& r);

    // A currency named by another file's field: a ResourceType that currencies.json lists. When
    // currencies.json could not be read (`listed` false) any known type passes, so its error is
    // not repeated here.
    static std::optional<ResourceType> ReadReference(ContentReader& r, const ContentDatabase& db, bool listed,
                                                     const engine::JsonValue& object, const std::string& path,
                                                     const char* field);

private:
    ContentDatabase& db_;
};

}  // namespace game
