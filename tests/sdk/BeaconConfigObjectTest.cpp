// The configuration record's export, import and clearing.
#include <gtest/gtest.h>

#include "sdk/BeaconConfigObject.h"

namespace {

// Checks which values of the configuration record survive an export, an import and a clear. The
// tests start from one record whose values differ from what an import of an empty config or a
// clear leaves behind, so a value that was dropped or reset shows up. One test carries it through
// ToBeaconConfig into a second record, one overwrites it with an empty config, and one clears it
// in place. The conversion switch is false here while the debug switches are true, so a clear that
// forced them all to one value would be caught.
beacon::BeaconConfigObject Filled() {
    beacon::BeaconConfigObject c;
    c.SetBeaconlyticsGameId("game-1");
    c.beaconlytics_isEnabled = true;
    c.beaconlytics_debugMode = true;
    c.usercentrics_settingsId = "settings";
    c.usercentrics_isGeoRuleset = true;
    c.usercentrics_debugMode = true;
    c.adjust_debugMode = true;
    c.appsflyer_devKey = "dev-key";
    c.appsflyer_getConversionData = false;
    c.appsflyer_debugMode = true;
    c.ironsource_enableAdmob = true;
    c.maxsdk_adUnitAndroidRewarded = "rw";
    c.maxsdk_applovinSdkKey = "sdk-key";
    c.maxsdk_enableAdmob = false;
    c.facebook_appId = "fb";
    return c;
}

TEST(BeaconConfigObject, RoundTripKeepsSharedValuesAndLeavesTheRestAlone) {
    const beacon::BeaconConfigObject source = Filled();
    const beacon::BeaconConfig exported = source.ToBeaconConfig();
    EXPECT_EQ(exported.beaconlytics_isEnabled, std::optional<bool>(true));
    // The source holds false here, so this tells an exported false apart from an optional that was
    // never set.
    EXPECT_EQ(exported.maxsdk_enableAdmob, std::optional<bool>(false)) << "every switch is set on export";

    beacon::BeaconConfigObject target;
    // These three values are set to the opposite of the source, or to another text, before the
    // import. If the import touched them, the game id would become "game-1", the debug switch true
    // and the conversion switch false.
    target.SetBeaconlyticsGameId("kept");
    target.beaconlytics_debugMode = false;
    target.appsflyer_getConversionData = true;
    target.FromBeaconConfig(exported);
    EXPECT_EQ(target.beaconlytics_gameId, "kept");
    EXPECT_FALSE(target.beaconlytics_debugMode);
    EXPECT_TRUE(target.appsflyer_getConversionData);
    EXPECT_TRUE(target.beaconlytics_isEnabled);
    EXPECT_TRUE(target.usercentrics_isGeoRuleset);
    EXPECT_TRUE(target.ironsource_enableAdmob);
    EXPECT_EQ(target.appsflyer_devKey, "dev-key");
    EXPECT_EQ(target.maxsdk_adUnitAndroidRewarded, "rw");
    EXPECT_EQ(target.maxsdk_applovinSdkKey, "sdk-key");
    EXPECT_EQ(target.facebook_appId, "fb");
    EXPECT_EQ(target.usercentrics_settingsId, "settings");
}

TEST(BeaconConfigObject, AnUnsetSwitchImportsAsFalse) {
    beacon::BeaconConfigObject target = Filled();
    // Every switch in this config is an empty optional. Starting from the filled record shows that
    // the import writes false over an earlier true instead of skipping unset fields, and that it
    // empties the strings too.
    target.FromBeaconConfig(beacon::BeaconConfig{});
    EXPECT_FALSE(target.beaconlytics_isEnabled) << "the Beaconlytics client stays off";
    EXPECT_FALSE(target.usercentrics_isGeoRuleset);
    EXPECT_FALSE(target.ironsource_enableAdmob);
    EXPECT_TRUE(target.appsflyer_devKey.empty());
}

TEST(BeaconConfigObject, ClearKeepsTheDebugSwitchesAndConversionData) {
    beacon::BeaconConfigObject c = Filled();
    c.Clear();
    EXPECT_TRUE(c.beaconlytics_gameId.empty());
    EXPECT_FALSE(c.beaconlytics_isEnabled);
    EXPECT_TRUE(c.appsflyer_devKey.empty());
    EXPECT_TRUE(c.maxsdk_applovinSdkKey.empty());
    EXPECT_FALSE(c.usercentrics_isGeoRuleset);
    EXPECT_FALSE(c.ironsource_enableAdmob);
    // Filled() set these to true, so a clear that reset the whole record would fail here.
    EXPECT_TRUE(c.beaconlytics_debugMode);
    EXPECT_TRUE(c.usercentrics_debugMode);
    EXPECT_TRUE(c.adjust_debugMode);
    EXPECT_TRUE(c.appsflyer_debugMode);
    EXPECT_FALSE(c.appsflyer_getConversionData);
}

}  // namespace
