// The fourteen progression and economy events every analytics adapter listens to, subscribed in
// one place so that the adapters cannot drift apart. An adapter names its handlers LevelStart …
// GameEconomyChanged with the events' arguments.
#pragma once

#include "sdk/Beacon.h"

namespace beacon {

template <class Adapter>
void SubscribeProgressionHandlers(Adapter* adapter) {
    Beacon::ActionsAnalyticsLevelStart.Subscribe<&Adapter::LevelStart>(adapter);
    Beacon::ActionsAnalyticsLevelComplete.Subscribe<&Adapter::LevelComplete>(adapter);
    Beacon::ActionsAnalyticsLevelFail.Subscribe<&Adapter::LevelFail>(adapter);
    Beacon::ActionsAnalyticsMinutePlayed.Subscribe<&Adapter::MinutePlayed>(adapter);
    Beacon::ActionsAnalyticsTutorialStart.Subscribe<&Adapter::TutorialStart>(adapter);
    Beacon::ActionsAnalyticsTutorialComplete.Subscribe<&Adapter::TutorialComplete>(adapter);
    Beacon::ActionsAnalyticsFirstInterstitial.Subscribe<&Adapter::FirstInterstitial>(adapter);
    Beacon::ActionsAnalyticsFirstBanner.Subscribe<&Adapter::FirstBanner>(adapter);
    Beacon::ActionsAnalyticsFirstRewarded.Subscribe<&Adapter::FirstRewarded>(adapter);
    Beacon::ActionsAnalyticsFirstPurchase.Subscribe<&Adapter::FirstPurchase>(adapter);
    Beacon::ActionsAnalyticsAreaUnlocked.Subscribe<&Adapter::AreaUnlock>(adapter);
    Beacon::ActionsAnalyticsFeatureUnlocked.Subscribe<&Adapter::FeatureUnlock>(adapter);
    Beacon::ActionsAnalyticsCharacterUnlocked.Subscribe<&Adapter::CharacterUnlock>(adapter);
    Beacon::ActionsAnalyticsGameEconomy.Subscribe<&Adapter::GameEconomyChanged>(adapter);
}

}  // namespace beacon
