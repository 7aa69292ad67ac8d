// Empties the facade's slots and lists the Beaconlytics client fills, so each test starts clean.
#pragma once

#include "sdk/Beacon.h"

namespace gk::test {

// The members reset here are static, so whatever one test leaves in them is still there for the
// next test in the same process. Each is named by hand, so a newly added one stays filled until it
// gets its own line here.
inline void ClearBeaconlyticsRegistrations() {
    using beacon::Beacon;
    // Assigning an empty value resets the whole object at once, whatever was set in it.
    Beacon::Beaconlytics = {};
    Beacon::ActionsAnalyticsCustomEvent.Clear();
    Beacon::ActionsAnalyticsCustomEventDictionary.Clear();
    Beacon::ActionsAnalyticsLevelStart.Clear();
    Beacon::ActionsAnalyticsLevelComplete.Clear();
    Beacon::ActionsAnalyticsLevelFail.Clear();
    Beacon::ActionsAnalyticsMinutePlayed.Clear();
    Beacon::ActionsAnalyticsTutorialStart.Clear();
    Beacon::ActionsAnalyticsTutorialComplete.Clear();
    Beacon::ActionsAnalyticsFirstInterstitial.Clear();
    Beacon::ActionsAnalyticsFirstBanner.Clear();
    Beacon::ActionsAnalyticsFirstRewarded.Clear();
    Beacon::ActionsAnalyticsFirstPurchase.Clear();
    Beacon::ActionsAnalyticsAreaUnlocked.Clear();
    Beacon::ActionsAnalyticsCharacterUnlocked.Clear();
    Beacon::ActionsAnalyticsFeatureUnlocked.Clear();
    Beacon::ActionsAnalyticsGameEconomy.Clear();
    Beacon::ActionsAppEnteredBackground.Clear();
    Beacon::ActionsAppBecameActive.Clear();
    // Only the pointer is dropped; the object it pointed to is not deleted here.
    Beacon::BeaconConfigObject = nullptr;
}

}  // namespace gk::test
