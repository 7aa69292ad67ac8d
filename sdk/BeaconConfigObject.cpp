// Export, import and clearing of the SDK configuration.
#include "sdk/BeaconConfigObject.h"

namespace beacon {

BeaconConfig BeaconConfigObject::ToBeaconConfig() const {
    BeaconConfig config;
    config.beaconlytics_isEnabled = beaconlytics_isEnabled;
    config.usercentrics_settingsId = usercentrics_settingsId;
    config.usercentrics_isGeoRuleset = usercentrics_isGeoRuleset;
    config.adjust_appToken = adjust_appToken;
    config.adjust_firstLaunchEventToken = adjust_firstLaunchEventToken;
    config.appsflyer_devKey = appsflyer_devKey;
    config.appsflyer_iosAppId = appsflyer_iosAppId;
    config.ironsource_appKeyAndroid = ironsource_appKeyAndroid;
    config.ironsource_appKeyIos = ironsource_appKeyIos;
    config.ironsource_enableAdmob = ironsource_enableAdmob;
    config.ironsource_admobAppIdAndroid = ironsource_admobAppIdAndroid;
    config.ironsource_admobAppIdIos = ironsource_admobAppIdIos;
    config.firebase_googleServicesJson = firebase_googleServicesJson;
    config.firebase_googleServicesPlist = firebase_googleServicesPlist;
    config.gameanalytics_androidSecretKey = gameanalytics_androidSecretKey;
    config.gameanalytics_androidGameKey = gameanalytics_androidGameKey;
    config.gameanalytics_iosSecretKey = gameanalytics_iosSecretKey;
    config.gameanalytics_iosGameKey = gameanalytics_iosGameKey;
    config.maxsdk_adUnitIosRewarded = maxsdk_adUnitIosRewarded;
    config.maxsdk_adUnitIosInterstitial = maxsdk_adUnitIosInterstitial;
    config.maxsdk_adUnitIosBanner = maxsdk_adUnitIosBanner;
    config.maxsdk_adUnitAndroidRewarded = maxsdk_adUnitAndroidRewarded;
    config.maxsdk_adUnitAndroidInterstitial = maxsdk_adUnitAndroidInterstitial;
    config.maxsdk_adUnitAndroidBanner = maxsdk_adUnitAndroidBanner;
    config.maxsdk_applovinSdkKey = maxsdk_applovinSdkKey;
    config.maxsdk_enableAdmob = maxsdk_enableAdmob;
    config.maxsdk_admobAppIdAndroid = maxsdk_admobAppIdAndroid;
    config.maxsdk_admobAppIdIos = maxsdk_admobAppIdIos;
    config.facebook_appName = facebook_appName;
    config.facebook_clientToken = facebook_clientToken;
    config.facebook_appId = facebook_appId;
    return config;
}

void BeaconConfigObject::FromBeaconConfig(const BeaconConfig& config) {
    beaconlytics_isEnabled = config.beaconlytics_isEnabled.value_or(false);
    usercentrics_settingsId = config.usercentrics_settingsId;
    usercentrics_isGeoRuleset = config.usercentrics_isGeoRuleset.value_or(false);
    adjust_appToken = config.adjust_appToken;
    adjust_firstLaunchEventToken = config.adjust_firstLaunchEventToken;
    appsflyer_devKey = config.appsflyer_devKey;
    appsflyer_iosAppId = config.appsflyer_iosAppId;
    ironsource_appKeyAndroid = config.ironsource_appKeyAndroid;
    ironsource_appKeyIos = config.ironsource_appKeyIos;
    ironsource_enableAdmob = config.ironsource_enableAdmob.value_or(false);
    ironsource_admobAppIdAndroid = config.ironsource_admobAppIdAndroid;
    ironsource_admobAppIdIos = config.ironsource_admobAppIdIos;
    firebase_googleServicesJson = config.firebase_googleServicesJson;
    firebase_googleServicesPlist = config.firebase_googleServicesPlist;
    gameanalytics_androidSecretKey = config.gameanalytics_androidSecretKey;
    gameanalytics_androidGameKey = config.gameanalytics_androidGameKey;
    gameanalytics_iosSecretKey = config.gameanalytics_iosSecretKey;
    gameanalytics_iosGameKey = config.gameanalytics_iosGameKey;
    maxsdk_adUnitIosRewarded = config.maxsdk_adUnitIosRewarded;
    maxsdk_adUnitIosInterstitial = config.maxsdk_adUnitIosInterstitial;
    maxsdk_adUnitIosBanner = config.maxsdk_adUnitIosBanner;
    maxsdk_adUnitAndroidRewarded = config.maxsdk_adUnitAndroidRewarded;
    maxsdk_adUnitAndroidInterstitial = config.maxsdk_adUnitAndroidInterstitial;
    maxsdk_adUnitAndroidBanner = config.maxsdk_adUnitAndroidBanner;
    maxsdk_applovinSdkKey = config.maxsdk_applovinSdkKey;
    maxsdk_enableAdmob = config.maxsdk_enableAdmob.value_or(false);
    maxsdk_admobAppIdAndroid = config.maxsdk_admobAppIdAndroid;
    maxsdk_admobAppIdIos = config.maxsdk_admobAppIdIos;
    facebook_appName = config.facebook_appName;
    facebook_clientToken = config.facebook_clientToken;
    facebook_appId = config.facebook_appId;
}

void BeaconConfigObject::Clear() {
    beaconlytics_gameId.clear();
    beaconlytics_isEnabled = false;
    usercentrics_settingsId.clear();
    usercentrics_isGeoRuleset = false;
    adjust_appToken.clear();
    adjust_firstLaunchEventToken.clear();
    appsflyer_devKey.clear();
    appsflyer_iosAppId.clear();
    ironsource_appKeyAndroid.clear();
    ironsource_appKeyIos.clear();
    ironsource_enableAdmob = false;
    ironsource_admobAppIdAndroid.clear();
    ironsource_admobAppIdIos.clear();
    firebase_googleServicesJson.clear();
    firebase_googleServicesPlist.clear();
    gameanalytics_androidSecretKey.clear();
    gameanalytics_androidGameKey.clear();
    gameanalytics_iosSecretKey.clear();
    gameanalytics_iosGameKey.clear();
    maxsdk_adUnitIosRewarded.clear();
    maxsdk_adUnitIosInterstitial.clear();
    maxsdk_adUnitIosBanner.clear();
    maxsdk_adUnitAndroidRewarded.clear();
    maxsdk_adUnitAndroidInterstitial.clear();
    maxsdk_adUnitAndroidBanner.clear();
    maxsdk_applovinSdkKey.clear();
    maxsdk_enableAdmob = false;
    maxsdk_admobAppIdAndroid.clear();
    maxsdk_admobAppIdIos.clear();
    facebook_appName.clear();
    facebook_clientToken.clear();
    facebook_appId.clear();
}

}  // namespace beacon
