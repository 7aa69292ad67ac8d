// The content database: the shipped files load cleanly, and each kind of broken file is reported
// once, naming its file and field, without follow-on errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "content/database/ContentDatabase.h"
#include "tests/common/TestContent.h"
#include "progression/HeroCardItemSO.h"
#include "progression/RandomHeroCardItemSO.h"
#include "engine/Json.h"
#include "tests/common/TempDirectory.h"

using namespace game;
using engine::JsonValue;

namespace {

// A copy of the shipped data files that a test may break.
struct ContentCopy {
    // Owns the directory that holds the copy. The shipped files are only read from, so one test's
    // damage cannot reach another test or the game's own data.
    gk::test::TempDirectory dir;

    // Copies the entries of the default content directory one by one under their own names. The
    // iterator does not descend into subdirectories, and copy_file accepts regular files alone, so
    // a subdirectory among the data files would make this constructor throw and fail the test
    // using it.
    ContentCopy() {
        for (const auto& entry : std::filesystem::directory_iterator(ContentDatabase::DefaultDirectory()))
            std::filesystem::copy_file(entry.path(), dir.path() / entry.path().filename());
    }

    // Replaces the whole file, since an output stream truncates on opening, or creates it if
    // absent. The stream is a temporary that is closed at the end of the statement, so the text is
    // written out before a later Load reads it.
    void Write(const std::string& file, const std::string& text) const { std::ofstream(dir.File(file)) << text; }

    // Parses the file, lets the callback alter the tree in place and writes the result back. The
    // callback gets the root by reference; a change made to a copy of a node would be lost. The
    // file stays well-formed JSON this way, so a test that uses it reaches the checks on fields
    // and values and not the syntax error.
    void Edit(const std::string& file, const std::function<void(JsonValue&)>& change) const {
        std::ifstream in(dir.File(file));
        std::stringstream text;
        text << in.rdbuf();
        JsonValue root;
        std::string error;
        // A fatal assertion returns from Edit alone, not from the calling test. After a parse
        // failure the file stays as it was, and the caller's own expectations then fail as well.
        ASSERT_TRUE(engine::ParseJson(text.str(), root, error)) << error;
        change(root);
        Write(file, root.dump(2));
    }
};

}  // namespace

// Called without a directory, Load reads the shipped files. The tests that break a copy rest on
// this one: their single expected error can only stand if the unbroken content yields none.
TEST(ContentDatabase, ShippedContentLoadsWithoutErrors) {
    ContentDatabase db;
    const LoadResult result = db.Load();
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.errors.empty()) << gk::test::JoinedLines(result.errors);

    // References resolve to the records the database owns.
    ASSERT_FALSE(db.levels().empty());
    const LevelInfo& first = db.levels().front();
    ASSERT_NE(first.spawner, nullptr);
    // Compares addresses, not contents: the level must point to the very record that a lookup by
    // name returns. A separate copy of the spawner with equal values would fail.
    EXPECT_EQ(db.FindSpawner(first.spawner->name), first.spawner);
    const EnemySpawnInfo& group = first.spawner->waves.at(0).enemySpawns.at(0);
    bool recipeOwned = false;
    // The recipe is a member of an enemy record, so ownership is shown by finding a record whose
    // recipe has the same address. The flag gathers the outcome over the loop, and one match is
    // enough.
    for (const auto& kind : db.enemies()) recipeOwned |= group.enemyRecipe == &kind->recipe;
    EXPECT_TRUE(recipeOwned);
    // Level rewards: the currencies' own items, and hero cards of the content's heroes.
    bool currency = false, card = false;
    // Sorts each reward of each level by its dynamic type. A currency must be the item object that
    // the currency table holds, a hero card must name a hero the database finds, and what is
    // neither must be a random hero card; another item type fails.
    for (const LevelInfo& level : db.levels())
        for (const Item& item : level.successRewards) {
            if (const auto* reward = dynamic_cast<const ResourceItemSO*>(item.itemSO)) {
                EXPECT_EQ(db.FindCurrency(reward->resourceType)->item, reward);
                currency = true;
            } else if (const auto* cards = dynamic_cast<const HeroCardItemSO*>(item.itemSO)) {
                ASSERT_NE(cards->heroCardSO, nullptr);
                // The lookup goes by the card's own name, so this also requires a hero card to
                // bear the name of its hero.
                EXPECT_NE(db.FindHero(cards->heroCardSO->GetName()), nullptr);
                card = true;
            } else {
                EXPECT_NE(dynamic_cast<const RandomHeroCardItemSO*>(item.itemSO), nullptr) << item.itemSO->GetName();
            }
        }
    // These two flags keep the loop from passing emptily: levels without rewards, or with random
    // cards alone, would satisfy the checks inside it without testing a single reference.
    EXPECT_TRUE(currency);
    EXPECT_TRUE(card);
}

// A database accepts one load. The second call must fail with a single error and leave the data of
// the first in place, so that pointers taken earlier stay usable. This is why the other tests
// create a new ContentDatabase for each load.
TEST(ContentDatabase, LoadsOnlyOnce) {
    ContentDatabase db;
    ASSERT_TRUE(db.Load().ok);
    const SpawnerSO* spawner = db.levels().front().spawner;
    const LoadResult again = db.Load();
    EXPECT_FALSE(again.ok);
    ASSERT_EQ(again.errors.size(), 1u);
    // Comparing with the address taken before the second load shows that the records were kept,
    // not rebuilt with equal values.
    EXPECT_EQ(db.levels().front().spawner, spawner);
}

// Each row damages one file of a fresh copy and expects exactly one message, word for word.
// Indices in the rows follow the shipped data: a record pushed to the end is expected as maps[6],
// enemies[4], offers[5] or missions[4], which means 6 maps, 4 enemies, 5 offers and 4 missions are
// shipped. Adding or reordering records there shifts these numbers, and changing a limit or a
// message in the loader changes the text to expect here.
TEST(ContentDatabase, ReportsEachBrokenFileByFileAndField) {
    // Returns a reference into the parsed tree, so an assignment through it changes the file that
    // is written back. The return type is spelled out because a deduced one would drop the
    // reference and yield a copy. The rows that call it capture it by reference, which holds
    // because they run before this function returns.
    const auto firstWave = [](JsonValue& levels) -> JsonValue& { return levels["spawners"][0]["waves"][0]; };
    const auto battle = ContentDatabase::BATTLE_FILE;
    const auto levels = ContentDatabase::LEVELS_FILE;
    const auto enemies = ContentDatabase::ENEMIES_FILE;
    const auto currencies = ContentDatabase::CURRENCIES_FILE;
    const auto heroes = ContentDatabase::HEROES_FILE;
    const auto economy = ContentDatabase::ECONOMY_FILE;
    const auto offers = ContentDatabase::OFFERS_FILE;
    const auto missions = ContentDatabase::MISSIONS_FILE;
    const auto daily = ContentDatabase::DAILY_FILE;
    const auto tutorial = ContentDatabase::TUTORIAL_FILE;
    const auto sdk = ContentDatabase::SDK_FILE;
    // One row of the table, filled in the order of these fields. A row can edit the parsed file
    // with change, replace it with text, or leave both out to delete the file, as the last row
    // does to get "file not found".
    const struct {
        const char* what;
        const char* file;
        std::function<void(JsonValue&)> change;  // empty: the file is replaced by `text`
        // Consulted only when change is empty; null then means that the file is removed.
        const char* text;
        // The full message: the file name, the path of the field with indices counted from 0, then
        // the complaint. For a negative gap in the first wave that is levels.json,
        // spawners[0].waves[0].spawnGap, and "must be at least 0 (got -1)".
        std::string error;
    } cases[] = {
        {"unknown enemy reference", levels, [&](JsonValue& j) { firstWave(j)["enemySpawns"][0]["enemy"] = "Ghost"; },
         nullptr, "levels.json: spawners[0].waves[0].enemySpawns[0].enemy: unknown enemy \"Ghost\""},
        {"missing required field", levels, [](JsonValue& j) { j["levels"][0].erase("spawner"); }, nullptr,
         "levels.json: levels[0].spawner: missing required field"},
        {"negative gap", levels, [&](JsonValue& j) { firstWave(j)["spawnGap"] = -1; }, nullptr,
         "levels.json: spawners[0].waves[0].spawnGap: must be at least 0 (got -1)"},
        {"zero health", levels, [&](JsonValue& j) { firstWave(j)["enemySpawns"][0]["health"] = 0; }, nullptr,
         "levels.json: spawners[0].waves[0].enemySpawns[0].health: must be at least 0.001 (got 0)"},
        {"zero count", levels, [&](JsonValue& j) { firstWave(j)["enemySpawns"][0]["count"] = 0; }, nullptr,
         "levels.json: spawners[0].waves[0].enemySpawns[0].count: must be in [1, 1000] (got 0)"},
        {"misspelt optional field", levels, [&](JsonValue& j) { firstWave(j)["eliteSpeedMultiplier"] = 2; }, nullptr,
         "levels.json: spawners[0].waves[0].eliteSpeedMultiplier: unknown field"},
        {"unknown spawner", levels, [](JsonValue& j) { j["levels"][1]["spawner"] = "Nowhere"; }, nullptr,
         "levels.json: levels[1].spawner: unknown spawner \"Nowhere\""},
        {"scenery variant out of range", levels, [](JsonValue& j) { j["levels"][0]["environmentVariant"] = 9; },
         nullptr, "levels.json: levels[0].environmentVariant: no such environment (battle.json has 3)"},
        {"menu scene as a battle", levels, [](JsonValue& j) { j["levels"][0]["sceneBuildIndex"] = 2; }, nullptr,
         "levels.json: levels[0].sceneBuildIndex: must be 3 (got 2)"},
        {"the battle sandbox as a level's scene", levels, [](JsonValue& j) { j["levels"][4]["sceneBuildIndex"] = 8; },
         nullptr, "levels.json: levels[4].sceneBuildIndex: must be 3 (got 8)"},
        {"a reward beyond any integer", levels,
         [](JsonValue& j) { j["levels"][2]["successRewards"][0]["amount"] = 99999999999; }, nullptr,
         "levels.json: levels[2].successRewards[0].amount: 99999999999 is out of range (must be at least 1)"},
        {"a tutorial of two waves", tutorial, [](JsonValue& j) { j["level"]["waves"].erase(2); }, nullptr,
         "tutorial.json: level.waves: needs at least 3 entries (got 2)"},
        {"a tutorial hero nobody knows", tutorial, [](JsonValue& j) { j["fireMageHero"] = "Ghost"; }, nullptr,
         "tutorial.json: fireMageHero: unknown hero \"Ghost\""},
        {"a special to teach on a hero of one cell", tutorial, [](JsonValue& j) { j["lightningMageHero"] = "Archer"; },
         nullptr, "tutorial.json: lightningMageHero: \"Archer\" covers one cell and has no special attack to teach"},
        {"the tutorial named like a level", tutorial, [](JsonValue& j) { j["level"]["name"] = "Outskirts"; }, nullptr,
         "tutorial.json: level.name: \"Outskirts\" is already the name of a level or spawner of levels.json"},
        {"a tutorial prompt missing", tutorial, [](JsonValue& j) { j["texts"].erase("mergeHeroes"); }, nullptr,
         "tutorial.json: texts.mergeHeroes: missing required field"},
        {"a misspelt field deep in a hero", heroes, [](JsonValue& j) { j["heroes"][3]["look"]["colour"] = "#fff"; },
         nullptr, "heroes.json: heroes[3].look.colour: unknown field"},
        {"an unknown top-level section", economy, [](JsonValue& j) { j["shop"] = JsonValue::object(); }, nullptr,
         "economy.json: shop: unknown field"},
        {"reward in an unknown currency", levels,
         [](JsonValue& j) { j["levels"][0]["successRewards"][1]["currency"] = "Stars"; }, nullptr,
         "levels.json: levels[0].successRewards[1].currency: unknown currency \"Stars\""},
        {"a hero card of nobody", levels, [](JsonValue& j) { j["levels"][0]["successRewards"][0]["heroCard"] = "Ghost"; },
         nullptr, "levels.json: levels[0].successRewards[0].heroCard: unknown hero \"Ghost\" (a hero's name or \"random\")"},
        {"a path of one point", battle, [](JsonValue& j) { j["maps"][0]["path"] = JsonValue::array({{0, 0}}); },
         nullptr, "battle.json: maps[0].path: needs at least 2 entries (got 1)"},
        {"a repeated path point", battle, [](JsonValue& j) { j["maps"][0]["path"][2] = j["maps"][0]["path"][1]; },
         nullptr, "battle.json: maps[0].path[2]: repeats the point before it; consecutive points must differ"},
        {"a path point with a height", battle, [](JsonValue& j) { j["maps"][1]["path"][1] = {1, 0, 2}; }, nullptr,
         "battle.json: maps[1].path[1]: expected [x, z]"},
        {"a path that stops short of the castle", battle, [](JsonValue& j) { j["maps"][0]["path"].erase(6); },
         nullptr, "battle.json: maps[0].path: ends at (0, 2.5), not at the castle (0, 0)"},
        // The Serpent's left stretch runs down at x = -7.5, 1.5 from the grid's edge at x = -6.
        {"a leg across the battle grid", battle, [](JsonValue& j) { j["maps"][0]["path"][4] = {-2, 2.5}; }, nullptr,
         "battle.json: maps[0].path[3]: the leg from here to the next point runs under a cell of the battle grid"},
        {"a leg whose width reaches under the grid", battle,
         [](JsonValue& j) {
             // Both ends of the leg move to x = -6.5, which keeps it vertical and 0.5 away from
             // the grid's edge at x = -6. The centre line is still outside the grid, so what gets
             // rejected is the strip around it and not the line itself. The message names the
             // point where the leg starts, index 3.
             j["maps"][0]["path"][3] = {-6.5, 14};
             j["maps"][0]["path"][4] = {-6.5, 2.5};
         },
         nullptr,
         "battle.json: maps[0].path[3]: the leg from here to the next point runs under a cell of the battle grid"},
        {"a path out of the camera's sight", battle, [](JsonValue& j) { j["maps"][0]["path"][0] = {-7.5, 25}; },
         nullptr,
         "battle.json: maps[0].path[0]: (-7.5, 25) lies outside the ground the camera shows, (-9, -1) to (9, 19)"},
        {"two maps of one name", battle, [](JsonValue& j) { j["maps"].push_back(j["maps"][0]); }, nullptr,
         "battle.json: maps[6].name: \"Serpent\" is used by an earlier map"},
        {"scenery on the path", battle, [](JsonValue& j) { j["maps"][0]["scenery"][0]["position"] = {0, 18}; },
         nullptr, "battle.json: maps[0].scenery[0].position: stands on the path"},
        {"scenery on the battle grid", battle, [](JsonValue& j) { j["maps"][0]["scenery"][0]["position"] = {-1, 5}; },
         nullptr, "battle.json: maps[0].scenery[0].position: stands on the battle grid"},
        {"an unknown kind of scenery", battle, [](JsonValue& j) { j["maps"][2]["scenery"][1]["kind"] = "Palm"; },
         nullptr,
         "battle.json: maps[2].scenery[1].kind: unknown scenery kind \"Palm\" (expected Tree, Pine, Rock or Bush)"},
        {"a level on an unknown map", levels, [](JsonValue& j) { j["levels"][3]["map"] = "Atlantis"; }, nullptr,
         "levels.json: levels[3].map: unknown map \"Atlantis\""},
        {"a castle without hit points", battle, [](JsonValue& j) { j["castle"]["maxHp"] = 0; }, nullptr,
         "battle.json: castle.maxHp: must be in [1, 10] (got 0)"},
        {"damage text fading longer than shown", battle, [](JsonValue& j) { j["damageText"]["fadeTime"] = 5; }, nullptr,
         "battle.json: damageText.fadeTime: must not be longer than showTime"},
        {"a boss without attack cooldown", enemies, [](JsonValue& j) { j["enemies"][3].erase("attackCooldown"); },
         nullptr, "enemies.json: enemies[3].attackCooldown: missing required field"},
        {"unknown enemy type", enemies, [](JsonValue& j) { j["enemies"][0]["type"] = "Minion"; }, nullptr,
         "enemies.json: enemies[0].type: unknown enemy type \"Minion\" (expected Base, Elite or Boss)"},
        {"two enemies of one name", enemies, [](JsonValue& j) { j["enemies"].push_back(j["enemies"][0]); }, nullptr,
         "enemies.json: enemies[4].name: \"Runner\" is used by an earlier enemy"},
        {"a currency left out", currencies, [](JsonValue& j) { j["currencies"].erase(2); }, nullptr,
         "currencies.json: currencies: no entry for Energy"},
        {"unknown targeting rule", heroes, [](JsonValue& j) { j["heroes"][0]["targeting"] = "Nearest"; }, nullptr,
         "heroes.json: heroes[0].targeting: unknown targeting rule \"Nearest\" (expected Foremost, HighestHp or Random)"},
        {"a footprint of three cells across", heroes, [](JsonValue& j) { j["heroes"][1]["footprint"][0] = 3; }, nullptr,
         "heroes.json: heroes[1].footprint[0]: must be a whole number from 1 to 2"},
        {"a projectile the special attack does not fire", heroes,
         [](JsonValue& j) { j["heroes"][2]["projectile"] = "Chaser"; }, nullptr,
         "heroes.json: heroes[2].projectile: does not match the special attack (it fires LobbedMissile)"},
        {"a card without fragment requirements", heroes,
         [](JsonValue& j) { j["heroes"][0]["card"]["totalCardAmount"] = JsonValue::array(); }, nullptr,
         "heroes.json: heroes[0].card.totalCardAmount: needs at least 1 entries (got 0)"},
        {"a negative upgrade price", heroes, [](JsonValue& j) { j["heroes"][3]["card"]["upgradeGoldCost"][1] = -5; },
         nullptr, "heroes.json: heroes[3].card.upgradeGoldCost[1]: must be a whole number from 0 to 1000000"},
        {"two heroes sharing a symbol", heroes,
         [](JsonValue& j) { j["heroes"][1]["look"]["symbol"] = j["heroes"][0]["look"]["symbol"]; }, nullptr,
         "heroes.json: heroes[1].look.symbol: \"symbol_arrow\" already marks Archer"},
        {"a locked cell outside the battle grid", battle,
         [](JsonValue& j) { j["lockedCells"][0]["cellIndex"] = 11; }, nullptr,
         "battle.json: lockedCells[0].cellIndex: must be in [1, 10] (got 11)"},
        {"energy that never comes back", economy, [](JsonValue& j) { j["energy"]["minutePerEnergy"] = 0; }, nullptr,
         "economy.json: energy.minutePerEnergy: must be in [1, 1440] (got 0)"},
        {"a revive paid in an unknown currency", economy, [](JsonValue& j) { j["revive"]["currency"] = "Stars"; },
         nullptr, "economy.json: revive.currency: unknown currency \"Stars\""},
        {"an empty advertisement placement", economy, [](JsonValue& j) { j["adPlacements"]["revive"] = ""; }, nullptr,
         "economy.json: adPlacements.revive: must not be empty"},
        {"an unknown test advertisement mode", economy, [](JsonValue& j) { j["testAds"]["mode"] = "always"; }, nullptr,
         "economy.json: testAds.mode: unknown mode \"always\" (expected fill, fail or noFill)"},
        {"a symbol nobody paints", heroes, [](JsonValue& j) { j["heroes"][0]["look"]["symbol"] = "symbol_dragon"; },
         nullptr, "heroes.json: heroes[0].look.symbol: no symbol is painted under the name \"symbol_dragon\""},
        {"a card icon nobody paints", heroes, [](JsonValue& j) { j["heroes"][0]["card"]["icon"] = "star"; }, nullptr,
         "heroes.json: heroes[0].card.icon: no icon is painted under the name \"star\" (the names of these icons "
         "start with \"hero_\")"},
        {"a special icon nobody paints", heroes,
         [](JsonValue& j) { j["heroes"][1]["card"]["specialIcon"] = "hero_slinger"; }, nullptr,
         "heroes.json: heroes[1].card.specialIcon: no icon is painted under the name \"hero_slinger\" (the names of "
         "these icons start with \"special_\")"},
        {"two cards sharing an icon", heroes,
         [](JsonValue& j) { j["heroes"][2]["card"]["icon"] = j["heroes"][0]["card"]["icon"]; }, nullptr,
         "heroes.json: heroes[2].card.icon: \"hero_archer\" is already the icon of Archer"},
        {"two cards sharing a special icon", heroes,
         [](JsonValue& j) { j["heroes"][3]["card"]["specialIcon"] = j["heroes"][1]["card"]["specialIcon"]; }, nullptr,
         "heroes.json: heroes[3].card.specialIcon: \"special_stone\" is already the special icon of Slinger"},
        {"two offers on one record", offers, [](JsonValue& j) { j["offers"][2]["saveName"] = j["offers"][1]["saveName"]; },
         nullptr, "offers.json: offers[2].saveName: \"OfferFreeGems\" is used by an earlier offer"},
        {"an offer never claimable", offers, [](JsonValue& j) { j["offers"][1]["limit"] = 0; }, nullptr,
         "offers.json: offers[1].limit: must be in [1, 1000] (got 0)"},
        {"a price that pays the player", offers, [](JsonValue& j) { j["offers"][2]["cost"]["amount"] = -5; }, nullptr,
         "offers.json: offers[2].cost.amount: must be in [0, 1000000] (got -5)"},
        {"a save name that is a path", offers, [](JsonValue& j) { j["offers"][3]["saveName"] = "../Offer"; }, nullptr,
         "offers.json: offers[3].saveName: \"../Offer\" cannot be a save name (no path separators or \"..\")"},
        {"a card of the day without cards", offers,
         [](JsonValue& j) { j["offers"][0]["reward"]["heroCards"] = JsonValue::array(); }, nullptr,
         "offers.json: offers[0].reward.heroCards: needs at least 1 entries (got 0)"},
        {"a card of the day of an unknown hero", offers,
         [](JsonValue& j) { j["offers"][0]["reward"]["heroCards"][1] = "Dragon"; }, nullptr,
         "offers.json: offers[0].reward.heroCards[1]: unknown hero \"Dragon\""},
        {"two cards of the day", offers, [](JsonValue& j) {
             JsonValue second = j["offers"][0];
             // Two offers with one save name are an error of their own, as an earlier row shows.
             // With a new name on the copy, the second card of the day is the single fault left.
             second["saveName"] = "SecondCard";
             j["offers"].push_back(second);
         },
         nullptr, "offers.json: offers[5].payment: the shop has one card of the day; an earlier offer is it"},
        {"an advertisement offer without a placement", offers, [](JsonValue& j) { j["offers"][1].erase("adPlacement"); },
         nullptr, "offers.json: offers[1].adPlacement: missing required field"},
        {"a price on an advertisement offer", offers,
         [](JsonValue& j) { j["offers"][1]["cost"] = j["offers"][2]["cost"]; }, nullptr,
         "offers.json: offers[1].cost: unknown field"},
        {"a mission stage that is complete from the start", missions,
         [](JsonValue& j) { j["missions"][0]["rewards"][1]["targetProgress"] = 0; }, nullptr,
         "missions.json: missions[0].rewards[1].targetProgress: must be at least 1 (got 0)"},
        {"a mission without stages", missions, [](JsonValue& j) { j["missions"][1]["rewards"] = JsonValue::array(); },
         nullptr, "missions.json: missions[1].rewards: needs at least 1 entries (got 0)"},
        {"a mission stage paying a card of nobody", missions,
         [](JsonValue& j) { j["missions"][0]["rewards"][0] = {{"targetProgress", 1}, {"heroCard", "Ghost"}, {"amount", 1}}; },
         nullptr, "missions.json: missions[0].rewards[0].heroCard: unknown hero \"Ghost\" (a hero's name or \"random\")"},
        {"a mission counting an unknown event", missions, [](JsonValue& j) { j["missions"][2]["counts"] = "taps"; },
         nullptr,
         "missions.json: missions[2].counts: unknown event \"taps\" (expected levelsWon, minutesPlayed, "
         "heroesUnlocked or cardsUpgraded)"},
        {"an event counted by two missions", missions,
         [](JsonValue& j) {
             j["missions"].push_back(j["missions"][0]);
             // With the old name this row would be reported for the name instead. The row for two
             // missions of one name shows it: there the same copy, counting the same event, yields
             // the name error alone. Renaming the copy lets the check on counts speak.
             j["missions"][4]["name"] = "WinMore";
         },
         nullptr, "missions.json: missions[4].counts: \"levelsWon\" is counted by the earlier mission \"WinLevelsMission\""},
        {"an event no mission counts", missions, [](JsonValue& j) { j["missions"].erase(1); }, nullptr,
         "missions.json: missions: no mission counts \"minutesPlayed\""},
        {"two missions of one name", missions, [](JsonValue& j) { j["missions"].push_back(j["missions"][0]); },
         nullptr, "missions.json: missions[4].name: \"WinLevelsMission\" is used by an earlier mission"},
        {"a mission name that is another's stage key", missions,
         [](JsonValue& j) {
             j["missions"].push_back(j["missions"][0]);
             // The new name is "WinLevelsMission" with "MissionLevel" appended, which the loader
             // treats as a save key of the first mission. The two names differ, so comparing names
             // alone would miss the clash. The copy also counts levelsWon a second time, yet the
             // name is the single error expected.
             j["missions"][4]["name"] = "WinLevelsMissionMissionLevel";
         },
         nullptr,
         "missions.json: missions[4].name: \"WinLevelsMissionMissionLevel\" and \"WinLevelsMission\" share a save key"},
        {"a week of six daily rewards", daily, [](JsonValue& j) { j["rewards"].erase(6); }, nullptr,
         "daily.json: rewards: needs at least 7 entries (got 6)"},
        {"a week of eight daily rewards", daily, [](JsonValue& j) { j["rewards"].push_back(j["rewards"][0]); },
         nullptr, "daily.json: rewards: has 8 entries; the week has exactly 7"},
        {"a daily reward of nothing", daily, [](JsonValue& j) { j["rewards"][2]["amount"] = 0; }, nullptr,
         "daily.json: rewards[2].amount: must be at least 1 (got 0)"},
        {"a daily card of nobody", daily, [](JsonValue& j) { j["rewards"][3]["heroCard"] = "Ghost"; }, nullptr,
         "daily.json: rewards[3].heroCard: unknown hero \"Ghost\" (a hero's name or \"random\")"},
        {"a daily reward in an unknown currency", daily, [](JsonValue& j) { j["rewards"][0]["currency"] = "Stars"; },
         nullptr, "daily.json: rewards[0].currency: unknown currency \"Stars\""},
        {"a backend in the clear", sdk, [](JsonValue& j) { j["beaconlytics_apiUrl"] = "http://127.0.0.1:8443"; },
         nullptr, "sdk.json: beaconlytics_apiUrl: must be empty or an https:// URL (got \"http://127.0.0.1:8443\")"},
        {"no request ever in flight", sdk, [](JsonValue& j) { j["beaconlytics_maxRequestsInFlight"] = 0; }, nullptr,
         "sdk.json: beaconlytics_maxRequestsInFlight: must be in [1, 256] (got 0)"},
        {"a misspelt setting", sdk, [](JsonValue& j) { j["maxsdk_adUnitAndroidReward"] = "x"; }, nullptr,
         "sdk.json: maxsdk_adUnitAndroidReward: unknown field"},
        {"missing file", battle, {}, nullptr, "battle.json: cannot read: file not found"},
    };
    // Rows are independent: the copy and the database are built anew inside the loop, so no fault
    // carries over from one row to the next. The checks are not fatal, so a failing row does not
    // stop the later ones.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ContentCopy copy;
        // An empty std::function tests as false, which is how the last row, with {} for change and
        // a null text, arrives at the removal. The change is tried first, so a text given beside
        // it would be ignored.
        if (c.change)
            copy.Edit(c.file, c.change);
        else if (c.text)
            copy.Write(c.file, c.text);
        else
            std::filesystem::remove(copy.dir.File(c.file));
        // A new object is needed for each row because a database refuses a second Load.
        ContentDatabase db;
        const LoadResult result = db.Load(copy.dir.str());
        EXPECT_FALSE(result.ok);
        // Comparing the entire list checks number, order and wording at once. A fault that draws a
        // second message fails its row: an unknown enemy must give its one line and nothing about
        // the wave or level that holds it.
        EXPECT_EQ(result.errors, std::vector<std::string>{c.error});
    }
}

// Spawn groups in levels.json refer to enemies by name, so with enemies.json unreadable no such
// name could be resolved. Load must report the syntax error alone and hold back the unknown enemy
// messages that would otherwise follow.
TEST(ContentDatabase, FileThatIsNotJsonIsOneErrorAndItsReferencesAreNotBlamed) {
    ContentCopy copy;
    // The bare word oops is no JSON value and the brackets stay open, so parsing itself fails.
    // Write is used since Edit puts back valid JSON.
    copy.Write(ContentDatabase::ENEMIES_FILE, "{\"enemies\": [oops");
    ContentDatabase db;
    const LoadResult result = db.Load(copy.dir.str());
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(result.errors.size(), 1u) << gk::test::JoinedLines(result.errors);
    // With start position 0, rfind can match at the beginning alone, so this is a test for a
    // prefix. The rest of the message is left open and shown on failure.
    EXPECT_EQ(result.errors[0].rfind("enemies.json: not valid JSON: ", 0), 0u) << result.errors[0];
}

// Puts three faults into two files to show that loading goes on after the first one, within a file
// as well as from file to file.
TEST(ContentDatabase, ReportsEveryFaultOfOneLoad) {
    ContentCopy copy;
    // Both faults of levels.json are made in one edit. They sit in different sections, spawners
    // and levels, so an error in the first must not keep the second from being checked.
    copy.Edit(ContentDatabase::LEVELS_FILE, [](JsonValue& j) {
        j["spawners"][0]["waves"][1]["spawnGap"] = -2;
        j["levels"][2].erase("name");
    });
    // Edited after levels.json, yet its error is expected first: the order of the messages comes
    // from the loader, not from the order of the edits.
    copy.Edit(ContentDatabase::BATTLE_FILE, [](JsonValue& j) { j["placeholderTurret"]["damage"] = 0; });
    ContentDatabase db;
    const LoadResult result = db.Load(copy.dir.str());
    // The order is part of the check, since vectors compare element by element. Inside levels.json
    // the spawners come before the levels that refer to them.
    const std::vector<std::string> expected = {
        "battle.json: placeholderTurret.damage: must be at least 0.001 (got 0)",
        "levels.json: spawners[0].waves[1].spawnGap: must be at least 0 (got -2)",
        "levels.json: levels[2].name: missing required field",
    };
    EXPECT_EQ(result.errors, expected);
}

// The looks that make the board readable (outlines, the drag's words and colours, pinned labels)
// are content: each broken field is named by file and field.
TEST(ContentDatabase, ReportsBrokenBoardLooksByFileAndField) {
    const auto battle = ContentDatabase::BATTLE_FILE;
    const auto enemies = ContentDatabase::ENEMIES_FILE;
    const auto heroes = ContentDatabase::HEROES_FILE;
    // Like the table of broken files above but without a text column, since each row here is an
    // edit of valid JSON.
    const struct {
        const char* what;
        const char* file;
        // Must be set in each row: the loop passes it to Edit unchecked, and calling an empty
        // std::function throws.
        std::function<void(JsonValue&)> change;
        // Where a limit is broken, the message gives the range and the value found: an outline
        // width of 0 is answered with "must be in [0.02, 0.9] (got 0)".
        std::string error;
    } cases[] = {
        {"no footprint outline", heroes, [](JsonValue& j) { j.erase("footprintOutline"); },
         "heroes.json: footprintOutline: missing required field"},
        {"an outline too thin to see", heroes, [](JsonValue& j) { j["footprintOutline"]["width"] = 0; },
         "heroes.json: footprintOutline.width: must be in [0.02, 0.9] (got 0)"},
        {"a failed drop without words", battle, [](JsonValue& j) { j["dragFeedback"]["reasons"].erase("locked"); },
         "battle.json: dragFeedback.reasons.locked: missing required field"},
        {"a ghost colour that is not one", battle, [](JsonValue& j) { j["dragFeedback"]["fitsColor"] = "green"; },
         "battle.json: dragFeedback.fitsColor: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\" (got \"green\")"},
        {"a reason shown for no time", battle, [](JsonValue& j) { j["dragFeedback"]["reasonSeconds"] = 0; },
         "battle.json: dragFeedback.reasonSeconds: must be in [0.5, 30] (got 0)"},
        {"an empty eraser caption", battle, [](JsonValue& j) { j["eraserCaption"]["text"] = ""; },
         "battle.json: eraserCaption.text: must not be empty"},
        {"an unreadably small caption", battle, [](JsonValue& j) { j["eraserCaption"]["label"]["fontSize"] = 2; },
         "battle.json: eraserCaption.label.fontSize: must be in [8, 200] (got 2)"},
        {"a boss name without its backing", enemies, [](JsonValue& j) { j["bossNameLabel"].erase("backing"); },
         "enemies.json: bossNameLabel.backing: missing required field"},
        {"a misspelt label field", enemies, [](JsonValue& j) { j["bossNameLabel"]["colour"] = "#FFFFFF"; },
         "enemies.json: bossNameLabel.colour: unknown field"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ContentCopy copy;
        copy.Edit(c.file, c.change);
        ContentDatabase db;
        const LoadResult result = db.Load(copy.dir.str());
        EXPECT_FALSE(result.ok);
        // Again the list must hold one message and no more. Erasing footprintOutline as a whole,
        // for example, must yield the one missing-field line for the section and no further line
        // for the width inside it.
        EXPECT_EQ(result.errors, std::vector<std::string>{c.error});
    }
}
