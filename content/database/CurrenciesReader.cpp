// Reading currencies.json.
#include "content/database/CurrenciesReader.h"

#include "content/database/ContentDatabase.h"

namespace game {

namespace {

// Turns the entries of the currencies array into one CurrencySettings and one ResourceItemSO each,
// both stored in db_. ReadReference resolves a currency name found in another file against that
// same stored list, so Read has to run before it is called with `listed` true. Both directions go
// through this table, and the closing check in Read walks it again to find types without an entry.
constexpr ResourceType ALL_CURRENCIES[] = {ResourceType::Gold, ResourceType::Gem, ResourceType::Energy};

std::optional<ResourceType> CurrencyFromName(std::string_view name) {
    for (ResourceType type : ALL_CURRENCIES)
        if (ResourceTypeName(type) == name) return type;
    return std::nullopt;
}

}  // namespace

std::optional<ResourceType> CurrenciesReader::ReadReference(ContentReader& r, const ContentDatabase& db, bool listed,
                                                            const engine::JsonValue& object, const std::string& path,
                                                            const char* field) {
    const std::string name = r.String(object, path, field, std::nullopt);
    if (name.empty()) return std::nullopt;
    const std::optional<ResourceType> type = CurrencyFromName(name);
    // With `listed` false the database lookup is skipped, because the list may be empty for
    // reasons already reported.
    if (type && (!listed || db.FindCurrency(*type))) return type;
    // A known currency that currencies.json leaves out is reported there ("no entry for ...").
    if (type) return std::nullopt;
    r.Error(ContentReader::Join(path, field), "unknown currency \"" + name + "\"");
    return std::nullopt;
}

void CurrenciesReader::Read(ContentReader& r) {
    const engine::JsonValue& list = r.Array(r.root(), "", "currencies", true, 1);
    r.ForEachObject(list, "currencies", [&](const engine::JsonValue& entry, const std::string& at) {
        // All three fields are read before the first early return, so a bad name does not hide
        // faults in the icon or count.
        const std::string name = r.String(entry, at, "name", std::nullopt);
        const std::string icon = r.String(entry, at, "icon", std::nullopt);
        const int startingCount = r.Int(entry, at, "startingCount", std::nullopt, 0);
        if (name.empty()) return;
        const std::optional<ResourceType> type = CurrencyFromName(name);
        if (!type) {
            r.Error(ContentReader::Join(at, "name"), "unknown currency \"" + name + "\" (expected Gold, Gem or Energy)");
            return;
        }
        // Earlier entries are already stored, so the first of two duplicates wins.
        if (db_.FindCurrency(*type)) {
            r.Error(ContentReader::Join(at, "name"), "\"" + name + "\" is listed twice");
            return;
        }
        auto item = std::make_unique<ResourceItemSO>();
        item->resourceType = *type;
        item->itemName = name;
        item->itemIcon = icon;
        // The raw pointer is taken before the move empties `item`; the object itself stays put on
        // the heap.
        db_.currencies_.push_back(CurrencySettings{*type, name, icon, startingCount, item.get()});
        db_.resourceItems_.push_back(std::move(item));
    });
    if (!list.empty())
        for (ResourceType type : ALL_CURRENCIES)
            if (!db_.FindCurrency(type)) r.Error("currencies", "no entry for " + ResourceTypeName(type));
}

}  // namespace game
