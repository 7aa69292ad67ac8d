// The SDK's identifiers and switches as one content record (content/data/sdk.json), handed to the
// facade by the bootstrap scene before anything else runs, and the transfer record that exports and
// imports the same settings with switches that may be unset.
#pragma once

#include <optional>
#include <string>

namespace beacon {

struct BeaconConfig;

// Secrets (keys, tokens, credentials) are opaque strings and are never logged.
struct BeaconConfigObject {
    std::string beaconlytics_gameId;
    bool beaconlytics_isEnabled = false;
    bool beaconlytics_debugMode = false;
    std::string usercentrics_settingsId;
    bool usercentrics_isGeoRuleset = false;
    bool usercentrics_debugMode = false;
    std::string adjust_appToken;
    std::string adjust_firstLaunchEventToken;
    bool adjust_debugMode = false;
    std::string appsflyer_devKey;
    std::string appsflyer_iosAppId;
    bool appsflyer_getConversionData = true;
    bool appsflyer_debugMode = false;
    std::string ironsource_appKeyAndroid;
    std::string ironsource_appKeyIos;
    bool ironsource_enableAdmob = false;
    std::string ironsource_admobAppIdAndroid;
    std::string ironsource_admobAppIdIos;
    std::string firebase_googleServicesJson;
    std::string firebase_googleServicesPlist;
    std::string gameanalytics_androidSecretKey;
    std::string gameanalytics_androidGameKey;
    std::string gameanalytics_iosSecretKey;
    std::string gameanalytics_iosGameKey;
    std::string maxsdk_adUnitIosRewarded;
    std::string maxsdk_adUnitIosInterstitial;
    std::string maxsdk_adUnitIosBanner;
    std::string maxsdk_adUnitAndroidRewarded;
    std::string maxsdk_adUnitAndroidInterstitial;
    std::string maxsdk_adUnitAndroidBanner;
    std::string maxsdk_applovinSdkKey;
    bool maxsdk_enableAdmob = false;
    std::string maxsdk_admobAppIdAndroid;
    std::string maxsdk_admobAppIdIos;
    std::string facebook_appName;
    std::string facebook_clientToken;
    std::string facebook_appId;

    // Settings of this build (not part of the transfer record).
    // Base URLs of the Beaconlytics backend's event and API endpoints; https only. Empty: the
    // backend is not used.
    std::string beaconlytics_eventUrl;
    std::string beaconlytics_apiUrl;
    // A PEM bundle of extra trusted certificate authorities (a private CA); empty: the system's.
    std::string beaconlytics_caFile;
    float beaconlytics_requestTimeoutSeconds = 10.0f;
    int beaconlytics_maxRequestsInFlight = 16;
    // Upper bound of one service's initialisation in the start-up pipeline (real time); the consent
    // dialog waiting for the player is not bounded.
    float pipeline_stepTimeoutSeconds = 15.0f;
    std::string plugin_packageName;

    void SetBeaconlyticsGameId(const std::string& id) { beaconlytics_gameId = id; }
    BeaconConfig ToBeaconConfig() const;
    void FromBeaconConfig(const BeaconConfig& config);
    // Empties the game id, the enable switch, every string and the three build switches; the debug
    // switches and appsflyer_getConversionData keep their values.
    void Clear();
};

struct BeaconConfig {
    std::optional<bool> beaconlytics_isEnabled;
    std::string usercentrics_settingsId;
    std::optional<bool> usercentrics_isGeoRuleset;
    std::string adjust_appToken;
    std::string adjust_firstLaunchEventToken;
    std::string appsflyer_devKey;
    std::string appsflyer_iosAppId;
    std::string ironsource_appKeyAndroid;
    std::string ironsource_appKeyIos;
    std::optional<bool> ironsource_enableAdmob;
    std::string ironsource_admobAppIdAndroid;
    std::string ironsource_admobAppIdIos;
    std::string firebase_googleServicesJson;
    std::string firebase_googleServicesPlist;
    std::string gameanalytics_androidSecretKey;
    std::string gameanalytics_androidGameKey;
    std::string gameanalytics_iosSecretKey;
    std::string gameanalytics_iosGameKey;
    std::string maxsdk_adUnitIosRewarded;
    std::string maxsdk_adUnitIosInterstitial;
    std::string maxsdk_adUnitIosBanner;
    std::string maxsdk_adUnitAndroidRewarded;
    std::string maxsdk_adUnitAndroidInterstitial;
    std::string maxsdk_adUnitAndroidBanner;
    std::string maxsdk_applovinSdkKey;
    std::optional<bool> maxsdk_enableAdmob;
    std::string maxsdk_admobAppIdAndroid;
    std::string maxsdk_admobAppIdIos;
    std::string facebook_appName;
    std::string facebook_clientToken;
    std::string facebook_appId;
};

}  // namespace beacon
