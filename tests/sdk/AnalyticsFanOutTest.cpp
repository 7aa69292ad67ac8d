// The analytics fan-out through the GameAnalytics and Firebase adapters: what each service gets for
// every facade event, registration order, a throwing handler, the development host, and the
// services' JSON lines under the data directory.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "platform/GameAnalyticsService.h"
#include "sdk/BeaconFirebase.h"
#include "sdk/BeaconGameAnalytics.h"
#include "tests/sdk/AnalyticsAdapterFixture.h"

using beacon::Beacon;
using beacon::BeaconFirebase;
using beacon::BeaconGameAnalytics;
using platform::AnalyticsRecord;

namespace {

// Stands for "no value" when passed to the custom event. NaN is unequal even to itself, so results
// holding it are checked with std::isnan and not with EXPECT_EQ.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// "Fail level 12", "design key 2.5": the part of a GameAnalytics record the table decides.
std::string GameAnalyticsSummary(const AnalyticsRecord& r) {
    // dump() keeps the number's type visible: a float 25 reads "25.0". A record without a value
    // ends after its name, so an event "Rewarded:Revive" gives "design Rewarded:Revive".
    if (r["call"] == "addDesignEvent")
        return "design " + r["eventName"].get<std::string>() + (r.contains("value") ? " " + r["value"].dump() : "");
    // Whatever is not a design event is read as a progression record, which must then hold status
    // and progression01. Only progression02 may be absent: status "Undefined" with progression01
    // "First_Inter" gives "Undefined First_Inter".
    std::string text = r["status"].get<std::string>() + " " + r["progression01"].get<std::string>();
    if (r.contains("progression02")) text += " " + r["progression02"].get<std::string>();
    return text;
}

// The parameters are compared as dumped text, so an expected string also fixes their order and
// their types: {"level":"3"} is a text parameter, {"amount":25} a number.
std::string FirebaseSummary(const AnalyticsRecord& r) {
    return r["name"].get<std::string>() + " " + r["parameters"].dump();
}

// Adds the two adapters to the base fixture's root object. The pointers do not own them and stay
// null until BringUp or the test itself sets them, so GaRecorder and FirebaseEvents may be called
// only after that.
class AnalyticsFanOutTest : public gk::test::AnalyticsAdapterTest {
protected:
    // Both adapters registered and initialised with consent; their services' memory emptied.
    void BringUp() {
        // GameAnalytics is added before Firebase; handlers run in the order of registration, so
        // swapping these lines swaps the order in which the two react to an event.
        ga = &beacon::AddBeaconGameAnalytics(*root);
        firebase = &beacon::AddBeaconFirebase(*root);
        const beacon::PrivacyBundle privacy =
            gk::test::PrivacyAnswers{{BeaconGameAnalytics::DPS_TEMPLATE_ID, BeaconFirebase::DPS_TEMPLATE_ID}}.Bundle();
        // The two start differently: this list is called directly, while Firebase hands out a
        // routine through the asynchronous list and has to be run frame by frame.
        Beacon::ActionsAnalyticsInit.Raise(privacy);
        // The next line takes entry 0 as Firebase's routine. That holds only while no other
        // adapter has added one.
        ASSERT_EQ(Beacon::ActionsAnalyticsInitAsync.size(), 1u);
        firebase->StartRoutine(Beacon::ActionsAnalyticsInitAsync[0](privacy));
        // The routine advances only as the engine steps; half a second is enough for it to finish,
        // which the next line checks.
        harness.StepSeconds(0.5);
        ASSERT_TRUE(firebase->initialized());
        // Start-up may leave records and log lines of its own. Dropping them lets a test count
        // from zero and expect exactly one record for one event.
        GaRecorder().ClearMemory();
        firebase->service().recorder().ClearMemory();
        harness.ClearLogs();
    }
    platform::AnalyticsRecorder& GaRecorder() { return ga->Service()->recorder(); }
    // Filtered by call, so that other calls recorded by the service do not count as events.
    std::vector<AnalyticsRecord> FirebaseEvents() { return firebase->service().recorder().RecordsOf("logEvent"); }

    BeaconGameAnalytics* ga = nullptr;
    BeaconFirebase* firebase = nullptr;
};

}  // namespace

// One table covers both services, because each facade event must reach both and the two name it
// differently. Adding a facade event means adding a row with both records and both log lines.
TEST_F(AnalyticsFanOutTest, EachServiceGetsTheEventOfTheTable) {
    BringUp();
    struct Case {
        const char* name;
        std::function<void()> raise;
        std::string gameAnalytics, gameAnalyticsLog;  // empty log: the handler logs nothing
        std::string firebase, firebaseLog;
    };
    // GameAnalytics keeps keys as they are, while Firebase names get an underscore for each colon,
    // space and hyphen: "Daily Claimed-1" becomes "Daily_Claimed_1". The economy key brings its
    // own leading colon, so ":Earned_Soft_Currency" with "Gold" reads
    // "Beacon_GameEconomy:Earned_Soft_Currency:Gold". The null in the display and purchase rows is
    // dumped text, and dump() writes NaN as null too.
    const std::vector<Case> cases = {
        {"LevelStart", [] { Beacon::ActionsAnalyticsLevelStart.Raise(3); }, "Start level 3",
         "BeaconGameAnalytics.LevelStart level: 3", R"(beacon_level_start {"level":"3"})", "BeaconFirebase.LevelStart level: 3"},
        {"LevelComplete", [] { Beacon::ActionsAnalyticsLevelComplete.Raise(3); }, "Complete level 3",
         "BeaconGameAnalytics.LevelComplete level: 3", R"(beacon_level_end {"level":"3"})",
         "BeaconFirebase.LevelComplete level: 3"},
        {"LevelFail", [] { Beacon::ActionsAnalyticsLevelFail.Raise(12); }, "Fail level 12",
         "BeaconGameAnalytics.LevelFail level: 12", R"(beacon_level_fail {"level":"12"})", "BeaconFirebase.LevelFail level: 12"},
        {"MinutePlayed", [] { Beacon::ActionsAnalyticsMinutePlayed.Raise(5); }, "Undefined 5_Min_Played",
         "BeaconGameAnalytics.MinutePlayed minute: 5", R"(beacon_minute_played {"minutes":"5"})",
         "BeaconFirebase.MinutePlayed minutes: 5"},
        {"TutorialStart", [] { Beacon::ActionsAnalyticsTutorialStart.Raise("FirstBattle"); }, "Start Tutorial FirstBattle",
         "BeaconGameAnalytics.TutorialStart tutorialName: FirstBattle", R"(beacon_tutorial_start {"tutorialName":"FirstBattle"})",
         "BeaconFirebase.TutorialStart tutorialName: FirstBattle"},
        {"TutorialComplete", [] { Beacon::ActionsAnalyticsTutorialComplete.Raise("FirstBattle"); },
         "Complete Tutorial FirstBattle", "BeaconGameAnalytics.TutorialComplete tutorialName: FirstBattle",
         R"(beacon_tutorial_complete {"tutorialName":"FirstBattle"})", "BeaconFirebase.TutorialComplete tutorialName: FirstBattle"},
        {"FirstInterstitial", [] { Beacon::ActionsAnalyticsFirstInterstitial.Raise(); }, "Undefined First_Inter",
         "BeaconGameAnalytics.FirstInterstitial", "beacon_first_interstitial {}", "BeaconFirebase.FirstInterstitial"},
        {"FirstBanner", [] { Beacon::ActionsAnalyticsFirstBanner.Raise(); }, "Undefined First_Banner",
         "BeaconGameAnalytics.FirstBanner", "beacon_first_banner {}", "BeaconFirebase.FirstBanner"},
        {"FirstRewarded", [] { Beacon::ActionsAnalyticsFirstRewarded.Raise("Revive"); }, "Undefined First_Rewarded Revive",
         "BeaconGameAnalytics.FirstRewarded placement: Revive", R"(beacon_first_rewarded {"placement":"Revive"})",
         "BeaconFirebase.FirstRewarded placement:Revive"},
        {"FirstPurchase", [] { Beacon::ActionsAnalyticsFirstPurchase.Raise("gems_100"); }, "Undefined First_Purchase gems_100",
         "BeaconGameAnalytics.FirstPurchase productId: gems_100", R"(beacon_first_purchase {"productId":"gems_100"})",
         "BeaconFirebase.FirstPurchase productId: gems_100"},
        {"AreaUnlocked", [] { Beacon::ActionsAnalyticsAreaUnlocked.Raise("Grid_2"); }, "Undefined Area_Unlocked Grid_2",
         "BeaconGameAnalytics.AreaUnlock areaName: Grid_2", R"(beacon_area_unlock {"areaName":"Grid_2"})",
         "BeaconFirebase.AreaUnlock areaName: Grid_2"},
        {"FeatureUnlocked", [] { Beacon::ActionsAnalyticsFeatureUnlocked.Raise("Shop"); }, "Undefined Feature_Unlocked Shop",
         "BeaconGameAnalytics.FeatureUnlock featureName: Shop", R"(beacon_feature_unlock {"featureName":"Shop"})",
         "BeaconFirebase.FeatureUnlock featureName: Shop"},
        {"CharacterUnlocked", [] { Beacon::ActionsAnalyticsCharacterUnlocked.Raise("Archer"); },
         "Undefined Character_Unlocked Archer", "BeaconGameAnalytics.CharacterUnlock characterName: Archer",
         R"(beacon_character_unlock {"characterName":"Archer"})", "BeaconFirebase.CharacterUnlock characterName: Archer"},
        {"GameEconomy", [] { Beacon::ActionsAnalyticsGameEconomy.Raise(":Earned_Soft_Currency", 25, "Gold", "Shop"); },
         "design Beacon_GameEconomy:Earned_Soft_Currency:Gold 25.0", "",
         R"(beacon_game_economy_Earned_Soft_Currency {"amount":25,"type":"Gold","where":"Shop"})",
         "BeaconFirebase.GameEconomyChanged key: :Earned_Soft_Currency"},
        {"CustomEvent", [] { Beacon::ActionsAnalyticsCustomEvent.Raise("Daily Claimed-1", 2.5f); }, "design Daily Claimed-1 2.5",
         "BeaconGameAnalytics.CustomEvent key: Daily Claimed-1 , value: 2.5", R"(Daily_Claimed_1 {"value":2.5})",
         "BeaconFirebase.CustomEvent key: Daily Claimed-1 , value: 2.5"},
        {"AdDisplay", [] { Beacon::ActionsAnalyticsAdDisplay.Raise("Rewarded:Revive"); }, "design Rewarded:Revive",
         "BeaconGameAnalytics.AddDisplayEvent key: Rewarded:Revive", R"(Rewarded_Revive {"value":null})",
         "BeaconFirebase.AddDisplayEvent key: Rewarded:Revive"},
        {"Purchase", [] { Beacon::ActionsAnalyticsPurchase.Raise("IAP:Success:gems_100"); }, "design IAP:Success:gems_100",
         "BeaconGameAnalytics.IAPEvent key: IAP:Success:gems_100", R"(IAP_Success_gems_100 {"value":null})",
         "BeaconFirebase.IAPEvent key: IAP:Success:gems_100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each row, or the records of the rows before would break the count of one.
        GaRecorder().ClearMemory();
        firebase->service().recorder().ClearMemory();
        harness.ClearLogs();
        c.raise();
        // Records of every kind are taken here, not only design or progression events, so an extra
        // call of another kind fails the count as well.
        const std::vector<AnalyticsRecord> gaRecords = GaRecorder().Records();
        ASSERT_EQ(gaRecords.size(), 1u);
        EXPECT_EQ(GameAnalyticsSummary(gaRecords[0]), c.gameAnalytics);
        EXPECT_EQ(gaRecords[0]["submitted"], true);
        const std::vector<AnalyticsRecord> fbEvents = FirebaseEvents();
        ASSERT_EQ(fbEvents.size(), 1u);
        EXPECT_EQ(FirebaseSummary(fbEvents[0]), c.firebase);
        // An empty text in the table means that no line at all may appear, which is the economy
        // event's case; it does not mean that an empty line is expected.
        const std::vector<std::string> expectedLog =
            c.gameAnalyticsLog.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.gameAnalyticsLog};
        EXPECT_EQ(LogsWith("BeaconGameAnalytics."), expectedLog);
        // Only the first matching line is compared. at(0) throws when there is none, which fails
        // the test instead of reading past the end.
        EXPECT_EQ(LogsWith("BeaconFirebase.").at(0), c.firebaseLog);
    }
}

TEST_F(AnalyticsFanOutTest, ACustomEventWithoutValueKeepsItsKeyForGameAnalyticsAndSendsNaNToFirebase) {
    BringUp();
    Beacon::ActionsAnalyticsCustomEvent.Raise("Ads:Gameplay:Revive:Rewarded", NaN);

    const std::vector<AnalyticsRecord> design = GaRecorder().RecordsOf("addDesignEvent");
    ASSERT_EQ(design.size(), 1u);
    EXPECT_EQ(design[0]["eventName"], "Ads:Gameplay:Revive:Rewarded");
    // The member has to be absent altogether; a null or a zero would still count as a value.
    EXPECT_FALSE(design[0].contains("value"));

    const std::vector<AnalyticsRecord> events = FirebaseEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "Ads_Gameplay_Revive_Rewarded");
    const AnalyticsRecord& value = events[0]["parameters"]["value"];
    // The type is tested first, because get<double>() throws on a null. The dumped text could not
    // settle it, since NaN and null look alike there.
    EXPECT_TRUE(value.is_number_float() && std::isnan(value.get<double>())) << value.dump();
    EXPECT_TRUE(harness.HasLog("BeaconGameAnalytics.CustomEvent key: Ads:Gameplay:Revive:Rewarded , value: NaN"));
}

// Of the seven members four arrive: the two numbers and the text as they are, and the boolean as
// the text "True". The list, the null and the nested object are left out.
TEST_F(AnalyticsFanOutTest, AMapEventReachesFirebaseOnlyWithoutItsListsAndNulls) {
    BringUp();
    beacon::Parameters map = beacon::Parameters::object();
    map["day"] = 3;
    map["items"] = beacon::Parameters::array({"Gold", "Gem"});
    map["ratio"] = 0.25;
    map["first"] = true;
    map["note"] = nullptr;
    map["where"] = "Menu";
    // A braced list holding a pair with a text key becomes the object {"a":1}, not a list.
    map["nested"] = {{"a", 1}};
    Beacon::ActionsAnalyticsCustomEventDictionary.Raise("Daily:Claimed", map);

    EXPECT_TRUE(GaRecorder().Records().empty()) << "GameAnalytics has no map events";
    const std::vector<AnalyticsRecord> events = FirebaseEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(FirebaseSummary(events[0]), R"(Daily_Claimed {"day":3,"ratio":0.25,"first":"True","where":"Menu"})");
    EXPECT_TRUE(harness.HasLog("BeaconFirebase.CustomEvent key: Daily:Claimed , dictionary: {day: 3, ratio: 0.25, first: True, where: Menu}"));
    // The adapter must leave members out of its own data, since the same map also goes to any
    // other handler of the event.
    EXPECT_EQ(map.size(), 7u) << "the caller's map is left as it was";

    Beacon::ActionsAnalyticsCustomEventDictionary.Raise("Empty", beacon::Parameters::object());
    // The one event counted here is still the one from the first map; the memory was not emptied
    // in between.
    EXPECT_EQ(FirebaseEvents().size(), 1u) << "an empty map sends nothing";
}

// BringUp is not used, because the plain handlers have to be subscribed before, between and after
// the adapters. Each of them leaves a log line, so the log shows the order of the calls.
TEST_F(AnalyticsFanOutTest, HandlersRunInRegistrationOrderAndAThrowingOneStopsNoOther) {
    Beacon::ActionsAnalyticsLevelFail.Subscribe([](int level) { engine::Log::Info("first " + std::to_string(level)); });
    ga = &beacon::AddBeaconGameAnalytics(*root);
    Beacon::ActionsAnalyticsLevelFail.Subscribe([](int) { throw std::runtime_error("handler broke"); });
    firebase = &beacon::AddBeaconFirebase(*root);
    Beacon::ActionsAnalyticsLevelFail.Subscribe([](int level) { engine::Log::Info("last " + std::to_string(level)); });
    // No identifier has consent here. Firebase starts all the same, and the initialisation list
    // GameAnalytics listens to is not raised at all.
    const beacon::PrivacyBundle privacy = gk::test::PrivacyAnswers{}.Bundle();
    firebase->StartRoutine(Beacon::ActionsAnalyticsInitAsync.at(0)(privacy));
    harness.StepSeconds(0.5);
    ASSERT_TRUE(firebase->initialized());
    harness.ClearLogs();

    Beacon::ActionsAnalyticsLevelFail.Raise(12);

    std::vector<std::string> order;
    for (const engine::LogLine& line : harness.logs()) order.push_back(line.text);
    // A lower bound, since further lines may stand between Firebase's line and the last handler's.
    // The last one is therefore looked up with back() and not by index.
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(order[0], "first 12");
    EXPECT_EQ(order[1], "BeaconGameAnalytics.LevelFail level: 12");
    // The exception's text is logged in the place of the handler that threw, before the next
    // handler runs.
    EXPECT_NE(order[2].find("handler broke"), std::string::npos) << order[2];
    EXPECT_EQ(order[3], "BeaconFirebase.LevelFail level: 12");
    EXPECT_EQ(order.back(), "last 12");
    // Recorded although this test never ran the GameAnalytics initialisation.
    EXPECT_EQ(GaRecorder().RecordsOf("addProgressionEvent").size(), 1u);
    EXPECT_EQ(FirebaseEvents().size(), 1u);
    // Without consent the event still reaches Firebase, with collection switched off.
    EXPECT_EQ(FirebaseEvents()[0]["collectionEnabled"], false);
}

TEST_F(AnalyticsFanOutTest, ADevelopmentHostSendsOnlyTheDisplayAndPurchaseEventsToGameAnalytics) {
    BringUp();
    // Switched on only after start-up, so the adapters have to look at the setting when an event
    // arrives and not just once while initialising.
    beacon::BeaconEnvironment::SetDevelopmentHost(true);
    Beacon::ActionsAnalyticsLevelStart.Raise(1);
    Beacon::ActionsAnalyticsCustomEvent.Raise("Daily", 1.0f);
    Beacon::ActionsAnalyticsGameEconomy.Raise(":Spent_Hard_Currency", 5, "Gem", "Shop");
    Beacon::ActionsAnalyticsAdDisplay.Raise("Rewarded:Revive");
    Beacon::ActionsAnalyticsPurchase.Raise("IAP:Success:gems_100");

    std::vector<std::string> ga;
    for (const AnalyticsRecord& r : GaRecorder().Records()) ga.push_back(GameAnalyticsSummary(r));
    EXPECT_EQ(ga, (std::vector<std::string>{"design Rewarded:Revive", "design IAP:Success:gems_100"}));
    // Firebase makes no exception for the display and purchase events: none of the five arrives.
    EXPECT_TRUE(FirebaseEvents().empty());
}

TEST_F(AnalyticsFanOutTest, ServicesWriteTheirEventsAsJsonLinesUnderTheDataDirectory) {
    BringUp();
    Beacon::ActionsAnalyticsLevelFail.Raise(12);
    // The files are read back right below, so whatever the recorders still hold must be written
    // out first.
    GaRecorder().Flush();
    firebase->service().recorder().Flush();

    // Takes the last line because start-up may have written lines before the event's. The file's
    // name goes into the failure text, as both services are read through this one helper.
    const auto lastLine = [&](const std::string& file) {
        std::istringstream in(data.Read(file));
        std::string line, last;
        while (std::getline(in, line)) last = line;
        AnalyticsRecord value;
        std::string error;
        EXPECT_TRUE(engine::ParseJson(last, value, error)) << file << ": " << error;
        return value;
    };
    const AnalyticsRecord ga = lastLine("analytics/gameanalytics.jsonl");
    // The line is read with the same summary as a record in memory, so the file must carry the
    // same members under the same names.
    EXPECT_EQ(GameAnalyticsSummary(ga), "Fail level 12");
    const AnalyticsRecord fb = lastLine("analytics/firebase.jsonl");
    EXPECT_EQ(FirebaseSummary(fb), R"(beacon_level_fail {"level":"12"})");
}
