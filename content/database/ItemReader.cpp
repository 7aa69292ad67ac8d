// Reading reward items.
#include "content/database/ItemReader.h"

#include "content/database/ContentDatabase.h"
#include "content/database/CurrenciesReader.h"

namespace game {

// Resolves a reward entry to an item owned by the database plus an amount, preferring the hero
// card when both kinds are named. The amount is read first, so a fault in it is reported even if
// the item is unknown. "random" is matched before hero names, and an unknown hero is reported only
// if heroes.json was read, which avoids follow-on errors.
std::optional<Item> ItemReader::Read(ContentReader& r, const engine::JsonValue& entry, const std::string& at,
                                       int minAmount) const {
    const int amount = r.Int(entry, at, "amount", std::nullopt, minAmount);
    if (r.Has(entry, "heroCard")) {
        if (r.Has(entry, "currency")) r.Error(at, "names both a currency and a hero card; a reward is one of them");
        const std::string hero = r.String(entry, at, "heroCard", std::nullopt);
        if (hero == "random") return Item{db_.randomHeroCardItem_.get(), amount};
        if (HeroCardItemSO* card = FindHeroCardItem(hero)) return Item{card, amount};
        if (read_.heroes && !hero.empty())
            r.Error(ContentReader::Join(at, "heroCard"), "unknown hero \"" + hero + "\" (a hero's name or \"random\")");
        return std::nullopt;
    }
    const std::optional<ResourceType> type = CurrenciesReader::ReadReference(r, db_, read_.currencies, entry, at, "currency");
    if (const CurrencySettings* currency = type ? db_.FindCurrency(*type) : nullptr) return Item{currency->item, amount};
    return std::nullopt;
}

// Compares the exact name, including case, and does not find the random card, which is stored
// apart from this list.
HeroCardItemSO* ItemReader::FindHeroCardItem(std::string_view hero) const {
    for (const auto& item : db_.heroCardItems_)
        if (item->heroCardSO && item->heroCardSO->GetName() == hero) return item.get();
    return nullptr;
}

}  // namespace game
