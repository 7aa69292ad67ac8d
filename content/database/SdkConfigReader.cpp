// Reading sdk.json.
#include "content/database/SdkConfigReader.h"

#include <string>

#include "sdk/BeaconConfigObject.h"

namespace game {

namespace {

using Config = beacon::BeaconConfigObject;

// Pairs a JSON key with a pointer to the string member it fills. One loop can then read every text
// setting, and a new one needs a row in the table, not another read call.
struct TextSetting {
    const char* name;
    std::string Config::*field;
};
// The same pairing for switches. It needs its own type because a pointer to a bool member and a
// pointer to a string member are unrelated types and cannot share a field.
struct SwitchSetting {
    const char* name;
    bool Config::*field;
};

// Every setting is optional; an absent one keeps the record's default.
constexpr TextSetting TEXT_SETTINGS[] = {
    {"beaconlytics_gameId", &Config::beaconlytics_gameId},
    {"usercentrics_settingsId", &Config::usercentrics_settingsId},
    {"adjust_appToken", &Config::adjust_appToken},
    {"adjust_firstLaunchEventToken", &Config::adjust_firstLaunchEventToken},
    {"appsflyer_devKey", &Config::appsflyer_devKey},
    {"appsflyer_iosAppId", &Config::appsflyer_iosAppId},
    {"ironsource_appKeyAndroid", &Config::ironsource_appKeyAndroid},
    {"ironsource_appKeyIos", &Config::ironsource_appKeyIos},
    {"ironsource_admobAppIdAndroid", &Config::ironsource_admobAppIdAndroid},
    {"ironsource_admobAppIdIos", &Config::ironsource_admobAppIdIos},
    {"firebase_googleServicesJson", &Config::firebase_googleServicesJson},
    {"firebase_googleServicesPlist", &Config::firebase_googleServicesPlist},
    {"gameanalytics_androidSecretKey", &Config::gameanalytics_androidSecretKey},
    {"gameanalytics_androidGameKey", &Config::gameanalytics_androidGameKey},
    {"gameanalytics_iosSecretKey", &Config::gameanalytics_iosSecretKey},
    {"gameanalytics_iosGameKey", &Config::gameanalytics_iosGameKey},
    {"maxsdk_adUnitIosRewarded", &Config::maxsdk_adUnitIosRewarded},
    {"maxsdk_adUnitIosInterstitial", &Config::maxsdk_adUnitIosInterstitial},
    {"maxsdk_adUnitIosBanner", &Config::maxsdk_adUnitIosBanner},
    {"maxsdk_adUnitAndroidRewarded", &Config::maxsdk_adUnitAndroidRewarded},
    {"maxsdk_adUnitAndroidInterstitial", &Config::maxsdk_adUnitAndroidInterstitial},
    {"maxsdk_adUnitAndroidBanner", &Config::maxsdk_adUnitAndroidBanner},
    {"maxsdk_applovinSdkKey", &Config::maxsdk_applovinSdkKey},
    {"maxsdk_admobAppIdAndroid", &Config::maxsdk_admobAppIdAndroid},
    {"maxsdk_admobAppIdIos", &Config::maxsdk_admobAppIdIos},
    {"facebook_appName", &Config::facebook_appName},
    {"facebook_clientToken", &Config::facebook_clientToken},
    {"facebook_appId", &Config::facebook_appId},
    {"beaconlytics_caFile", &Config::beaconlytics_caFile},
    {"plugin_packageName", &Config::plugin_packageName},
};

// The compiler checks that each member here is a bool, but not that the key beside it names the
// same setting. A row copied with only one half changed still compiles and fills the wrong member.
constexpr SwitchSetting SWITCH_SETTINGS[] = {
    {"beaconlytics_isEnabled", &Config::beaconlytics_isEnabled},
    {"beaconlytics_debugMode", &Config::beaconlytics_debugMode},
    {"usercentrics_isGeoRuleset", &Config::usercentrics_isGeoRuleset},
    {"usercentrics_debugMode", &Config::usercentrics_debugMode},
    {"adjust_debugMode", &Config::adjust_debugMode},
    {"appsflyer_getConversionData", &Config::appsflyer_getConversionData},
    {"appsflyer_debugMode", &Config::appsflyer_debugMode},
    {"ironsource_enableAdmob", &Config::ironsource_enableAdmob},
    {"maxsdk_enableAdmob", &Config::maxsdk_enableAdmob},
};

}  // namespace

// Fills the record in place, passing each member's current value as the fallback. The record must
// therefore hold its defaults before this runs. The settings do not depend on one another, so the
// order of the reads is free.
void SdkConfigReader::Read(ContentReader& r) {
    const engine::JsonValue& root = r.root();
    // Member access binds tighter than the pointer-to-member operator, so config_.*s.field means
    // config_.*(s.field): the row picks the member and the record supplies the object.
    for (const TextSetting& s : TEXT_SETTINGS)
        config_.*s.field = r.String(root, "", s.name, config_.*s.field, true);
    for (const SwitchSetting& s : SWITCH_SETTINGS) config_.*s.field = r.Bool(root, "", s.name, config_.*s.field);
    // The base URLs stay out of the text table because they must pass a scheme check before they
    // are stored.
    ReadBaseUrl(r, "beaconlytics_eventUrl", config_.beaconlytics_eventUrl);
    ReadBaseUrl(r, "beaconlytics_apiUrl", config_.beaconlytics_apiUrl);
    // The number settings carry a range of their own, which the tables have no room for. This
    // time-out runs from 0.1 to 120 seconds, so zero is outside it.
    config_.beaconlytics_requestTimeoutSeconds =
        r.Float(root, "", "beaconlytics_requestTimeoutSeconds", config_.beaconlytics_requestTimeoutSeconds, 0.1f, 120.0f);
    // The lower bound of 1 leaves room for at least one request at a time.
    config_.beaconlytics_maxRequestsInFlight =
        r.Int(root, "", "beaconlytics_maxRequestsInFlight", config_.beaconlytics_maxRequestsInFlight, 1, 256);
    config_.pipeline_stepTimeoutSeconds =
        r.Float(root, "", "pipeline_stepTimeoutSeconds", config_.pipeline_stepTimeoutSeconds, 0.1f, 600.0f);
}

// Reads into a local first, so that a rejected URL leaves the earlier value of `out` in place.
// Searching backwards from position 0 can match only at the very start, which makes it a prefix
// test. The test is case-sensitive: a scheme in capitals is rejected just like plain http.
void SdkConfigReader::ReadBaseUrl(ContentReader& r, const char* field, std::string& out) {
    const std::string url = r.String(r.root(), "", field, out, true);
    // Empty: the backend is not used. Anything else must be https: nothing is sent in the clear.
    if (!url.empty() && url.rfind("https://", 0) != 0) {
        r.Error(field, "must be empty or an https:// URL (got \"" + url + "\")");
        return;
    }
    // Reached only with an empty text or an accepted URL. The empty text is stored too, so it can
    // replace a URL that was there before.
    out = url;
}

}  // namespace game
