// Reading offers.json.
#include "content/database/OffersReader.h"

#include "content/database/ContentDatabase.h"
#include "content/database/CurrenciesReader.h"
#include "content/database/ItemReader.h"
#include "foundation/SaveUtility.h"

namespace game {

namespace {
// Reads the shop offers in file order and adds the accepted ones to the database. The payment is
// read before the reward and the price because it decides which fields are looked at: a card of
// the day takes a list of heroes, other offers a single item, and only currency offers have a
// cost. Rewards are resolved through ItemReader, so hero card items and currencies must be loaded
// beforehand.
constexpr Named<OfferPayment> PAYMENTS[] = {{"advertisement", OfferPayment::Advertisement},
                                            {"currency", OfferPayment::Currency},
                                            {"cardOfTheDay", OfferPayment::CardOfTheDay}};
constexpr int MAX_LIMIT = 1000;
constexpr int MAX_COST = 1000000;
}  // namespace

void OffersReader::Read(ContentReader& r) {
    const engine::JsonValue& list = r.Array(r.root(), "", "offers", true, 1);
    r.ForEachObject(list, "offers",
                    [&](const engine::JsonValue& entry, const std::string& at) { ReadOffer(r, entry, at); });
}

// Builds the offer on the stack and stores it at the end. Faults in the reward or price are
// reported without stopping; an empty, invalid or repeated save name, or a second card of the day,
// keeps the offer out.
void OffersReader::ReadOffer(ContentReader& r, const engine::JsonValue& entry, const std::string& at) {
    OfferSettings offer;
    offer.saveName = r.String(entry, at, "saveName", std::nullopt);
    offer.title = r.String(entry, at, "title", std::nullopt);
    // An unknown payment falls back to advertisement, so the rest of the entry is then checked as
    // an advertisement offer.
    offer.payment = r.Choice(entry, at, "payment", PAYMENTS, "payment").value_or(offer.payment);
    offer.limit = r.Int(entry, at, "limit", std::nullopt, 1, MAX_LIMIT);

    const std::string rewardAt = ContentReader::Join(at, "reward");
    if (const engine::JsonValue* reward = r.Object(entry, at, "reward")) {
        if (offer.payment == OfferPayment::CardOfTheDay) {
            // Any one of these cards, chosen by the date.
            offer.rewardAmount = r.Int(*reward, rewardAt, "amount", std::nullopt, 1);
            const std::string cardsAt = ContentReader::Join(rewardAt, "heroCards");
            const engine::JsonValue& cards = r.Array(*reward, rewardAt, "heroCards", true, 1);
            const ItemReader rewards(db_, read_);
            for (size_t i = 0; i < cards.size(); ++i) {
                const std::string cardAt = ContentReader::Index(cardsAt, i);
                if (!cards[i].is_string()) {
                    r.Error(cardAt, "must be a hero's name");
                    continue;
                }
                const std::string hero = cards[i].get<std::string>();
                // Only known heroes join the draw. An unknown one is reported if heroes.json was
                // read, and is skipped either way.
                if (HeroCardItemSO* card = rewards.FindHeroCardItem(hero)) offer.heroCards.push_back(card);
                else if (read_.heroes) r.Error(cardAt, "unknown hero \"" + hero + "\"");
            }
        } else if (std::optional<Item> item = ItemReader(db_, read_).Read(r, *reward, rewardAt)) {
            // If no item was resolved, both fields keep their defaults: no item and an amount of
            // 1.
            offer.item = item->itemSO;
            offer.rewardAmount = item->amount;
        }
    }

    if (offer.payment == OfferPayment::Currency) {
        if (const engine::JsonValue* cost = r.Object(entry, at, "cost")) {
            const std::string costAt = ContentReader::Join(at, "cost");
            // A negative price would pay the player; 0 is free up to the limit.
            offer.cost = r.Int(*cost, costAt, "amount", std::nullopt, 0, MAX_COST);
            if (auto type = CurrenciesReader::ReadReference(r, db_, read_.currencies, *cost, costAt, "currency"))
                offer.costCurrency = *type;
        }
    } else {
        // The card of the day comes through here too, since it is also paid for with an
        // advertisement.
        offer.adPlacement = r.String(entry, at, "adPlacement", std::nullopt);
    }

    if (offer.saveName.empty()) return;
    const std::string nameAt = ContentReader::Join(at, "saveName");
    // Tested before the comparison with earlier offers, so an unusable name gets this one error
    // and no second one about being repeated.
    if (!SaveUtility::IsValidSaveName(offer.saveName)) {
        r.Error(nameAt, "\"" + offer.saveName + "\" cannot be a save name (no path separators or \"..\")");
        return;
    }
    for (const OfferSettings& earlier : db_.offers_) {
        // Tested before the save name, so a second card of the day that also repeats a name is
        // reported for its payment only.
        if (offer.payment == OfferPayment::CardOfTheDay && earlier.payment == OfferPayment::CardOfTheDay) {
            r.Error(ContentReader::Join(at, "payment"), "the shop has one card of the day; an earlier offer is it");
            return;
        }
        if (earlier.saveName == offer.saveName) {
            // Two offers on one record would overwrite each other's claims.
            r.Error(nameAt, "\"" + offer.saveName + "\" is used by an earlier offer");
            return;
        }
    }
    db_.offers_.push_back(std::move(offer));
}

}  // namespace game
