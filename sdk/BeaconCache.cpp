// The first-time flags in the preference store.
#include "sdk/BeaconCache.h"

#include "engine/Preferences.h"
#include "sdk/Beacon.h"

namespace beacon {

namespace {

bool ReadFlag(const char* key) { return engine::Preferences::GetInt(key, 0) == 1; }

void WriteFlag(const char* key, bool value, bool& field) {
    engine::Preferences::SetInt(key, value ? 1 : 0);
    field = value;
    engine::Preferences::Save();
}

}  // namespace

void BeaconCache::OnStart() {
    Beacon::BeaconCache = this;
    Load();
}

void BeaconCache::OnDestroy() {
    if (Beacon::BeaconCache == this) Beacon::BeaconCache = nullptr;
}

void BeaconCache::Load() {
    hasRewardedShowed_ = ReadFlag(REWARDED_SHOWED_KEY);
    hasInterstitialShowed_ = ReadFlag(INTERSTITIAL_SHOWED_KEY);
    hasPurchaseMade_ = ReadFlag(PURCHASE_MADE_KEY);
}

void BeaconCache::SetHasRewardedShowed(bool value) { WriteFlag(REWARDED_SHOWED_KEY, value, hasRewardedShowed_); }

void BeaconCache::SetHasInterstitialShowed(bool value) {
    WriteFlag(INTERSTITIAL_SHOWED_KEY, value, hasInterstitialShowed_);
}

void BeaconCache::SetHasPurchaseMade(bool value) { WriteFlag(PURCHASE_MADE_KEY, value, hasPurchaseMade_); }

}  // namespace beacon
