// Progression fan-out.
#include "sdk/ProgressionEventsClass.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "sdk/Beacon.h"
#include "sdk/BeaconEnvironment.h"

namespace beacon {

namespace {

// Logs "<name>.ANALYTICS_<operation> start<argument>", raises the list, logs the end.
template <class List, class... Args>
void FanOut(const std::string& debugName, const char* operation, const std::string& argumentText, List& list,
            const Args&... args) {
    // Checked once here for all the operations below, so a new operation should go through FanOut
    // to keep the rule. The callers build their argument text before this check, so it is
    // formatted even when nothing is logged.
    if (BeaconEnvironment::IsDevelopmentHost()) return;
    // The name, operation and text are joined as they come: LevelStart(3) with the debug name "X"
    // logs "X.ANALYTICS_LevelStart start level: 3". The argument text must therefore bring its own
    // leading space.
    engine::Log::Info(fmt::format("{}.ANALYTICS_{} start{}", debugName, operation, argumentText));
    // Takes the list by reference and passes the event's values on unchanged; the text above
    // serves the log alone. The end line follows once Raise has returned.
    list.Raise(args...);
    engine::Log::Info(fmt::format("{}.ANALYTICS_{} end", debugName, operation));
}

}  // namespace

void ProgressionEventsClass::LevelStart(int level) {
    // The level goes in twice, as text for the log and as a number for the handlers; the list
    // chosen here decides who hears of the event.
    FanOut(debugName_, "LevelStart", fmt::format(" level: {}", level), Beacon::ActionsAnalyticsLevelStart, level);
}

void ProgressionEventsClass::LevelComplete(int level) {
    FanOut(debugName_, "LevelComplete", fmt::format(" level: {}", level), Beacon::ActionsAnalyticsLevelComplete,
           level);
}

void ProgressionEventsClass::LevelFail(int level) {
    FanOut(debugName_, "LevelFail", fmt::format(" level: {}", level), Beacon::ActionsAnalyticsLevelFail, level);
}

void ProgressionEventsClass::TutorialStart(const std::string& tutorialName) {
    FanOut(debugName_, "TutorialStart", " tutorialName: " + tutorialName, Beacon::ActionsAnalyticsTutorialStart,
           tutorialName);
}

void ProgressionEventsClass::TutorialComplete(const std::string& tutorialName) {
    FanOut(debugName_, "TutorialComplete", " tutorialName: " + tutorialName,
           Beacon::ActionsAnalyticsTutorialComplete, tutorialName);
}

void ProgressionEventsClass::AreaUnlocked(const std::string& areaName) {
    // The log text has a space before the colon here and in the next two operations, unlike the
    // level and tutorial events, which matters to anything that searches the logs.
    FanOut(debugName_, "AreaUnlocked", " areaName : " + areaName, Beacon::ActionsAnalyticsAreaUnlocked, areaName);
}

void ProgressionEventsClass::CharacterUnlocked(const std::string& characterName) {
    FanOut(debugName_, "CharacterUnlocked", " characterName : " + characterName,
           Beacon::ActionsAnalyticsCharacterUnlocked, characterName);
}

void ProgressionEventsClass::FeatureUnlocked(const std::string& featureName) {
    FanOut(debugName_, "FeatureUnlocked", " featureName : " + featureName, Beacon::ActionsAnalyticsFeatureUnlocked,
           featureName);
}

void ProgressionEventsClass::ANALYTICS_MinutePlayed(int minutes) {
    // The operation is passed without its ANALYTICS_ prefix, because FanOut's format adds it;
    // passing the method's full name would log the prefix twice.
    FanOut(debugName_, "MinutePlayed", fmt::format(" minutes: {}", minutes), Beacon::ActionsAnalyticsMinutePlayed,
           minutes);
}

void ProgressionEventsClass::ANALYTICS_FirstPurchase(const std::string& productId) {
    // The product is not logged here: the handlers log what they send.
    FanOut(debugName_, "FirstPurchase", "", Beacon::ActionsAnalyticsFirstPurchase, productId);
}

void ProgressionEventsClass::ANALYTICS_FirstInterstitial() {
    // The event has no values, so Raise is called without arguments. The single space leaves the
    // start line ending in "start ".
    FanOut(debugName_, "FirstInterstitial", " ", Beacon::ActionsAnalyticsFirstInterstitial);
}

void ProgressionEventsClass::ANALYTICS_FirstRewarded(const std::string& placement) {
    // Unlike the product of a first purchase, the placement is written to the log as well as
    // handed on.
    FanOut(debugName_, "FirstRewarded", " placement: " + placement, Beacon::ActionsAnalyticsFirstRewarded, placement);
}

void ProgressionEventsClass::ANALYTICS_FirstBanner() {
    FanOut(debugName_, "FirstBanner", " ", Beacon::ActionsAnalyticsFirstBanner);
}

}  // namespace beacon
