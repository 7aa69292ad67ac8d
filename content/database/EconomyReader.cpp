// Reading economy.json.
#include "content/database/EconomyReader.h"

#include "content/database/ContentDatabase.h"
#include "content/database/CurrenciesReader.h"

namespace game {

// Copies the four sections of the file straight into db_.economy_. The sections are independent:
// when one is missing, r.Object reports it and returns null, and that part keeps the values it
// already had. A fault inside a section is reported through r and reading carries on.
void EconomyReader::Read(ContentReader& r) {
    EconomySettings& e = db_.economy_;
    const engine::JsonValue& root = r.root();
    if (const engine::JsonValue* energy = r.Object(root, "", "energy")) {
        e.energy.levelStartingCost = r.Int(*energy, "energy", "levelStartingCost", std::nullopt, 0, 1000);
        // Accepts one minute up to 24 * 60 = 1440 minutes, a full day per point; a 0 is reported
        // and read as 1.
        e.energy.minutePerEnergy = r.Int(*energy, "energy", "minutePerEnergy", std::nullopt, 1, 24 * 60);
        e.energy.adPurchaseEnergyGain = r.Int(*energy, "energy", "adPurchaseEnergyGain", std::nullopt, 1, 1000);
        e.energy.gemPurchaseEnergyGain = r.Int(*energy, "energy", "gemPurchaseEnergyGain", std::nullopt, 1, 1000);
        e.energy.gemPurchaseCost = r.Int(*energy, "energy", "gemPurchaseCost", std::nullopt, 0, 100000);
    }
    if (const engine::JsonValue* revive = r.Object(root, "", "revive")) {
        e.revive.cost = r.Int(*revive, "revive", "cost", std::nullopt, 0, 100000);
        // The cost is stored even when the currency cannot be resolved; the currency then keeps
        // its previous value.
        if (auto type = CurrenciesReader::ReadReference(r, db_, currenciesListed_, *revive, "revive", "currency"))
            e.revive.currency = *type;
    }
    if (const engine::JsonValue* ads = r.Object(root, "", "adPlacements")) {
        AdPlacements& p = e.placements;
        p.revive = r.String(*ads, "adPlacements", "revive", std::nullopt);
        p.doubleReward = r.String(*ads, "adPlacements", "doubleReward", std::nullopt);
        p.energy = r.String(*ads, "adPlacements", "energy", std::nullopt);
        p.unlockCell = r.String(*ads, "adPlacements", "unlockCell", std::nullopt);
    }
    if (const engine::JsonValue* test = r.Object(root, "", "testAds")) {
        // A missing mode quietly means "fill", while an unknown one, including "Fill" with a
        // capital, is reported and leaves the stored mode unchanged.
        const std::string mode = r.String(*test, "testAds", "mode", std::string("fill"));
        if (mode == "fill") e.testAds.mode = platform::TestAdMode::Fill;
        else if (mode == "fail") e.testAds.mode = platform::TestAdMode::Fail;
        else if (mode == "noFill") e.testAds.mode = platform::TestAdMode::NoFill;
        else r.Error("testAds.mode", "unknown mode \"" + mode + "\" (expected fill, fail or noFill)");
        e.testAds.countdownSeconds = r.Float(*test, "testAds", "countdownSeconds", std::nullopt, 0.0f, 120.0f);
        // The key in the file is spelt out in full, unlike the field. A value of 15000 is reported
        // and clamped to 10000.
        e.testAds.answerDelayMs = r.Int(*test, "testAds", "answerDelayMilliseconds", std::nullopt, 0, 10000);
    }
}

}  // namespace game
