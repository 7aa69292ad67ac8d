// The labels that prefix Beaconlytics event names on the wire ("Beacon_Progression:Level_Start").
#pragma once

#include <string>
#include <string_view>

namespace beacon {

enum class BeaconEventLabels : int {
    Beacon_App = 10,
    Beacon_Progression = 20,
    Beacon_UA = 30,
    Beacon_Monetization = 40,
    Beacon_GameEconomy = 50,
    Beacon_Custom = 60,
    Beacon_Performance = 70,
};

// "Beacon_App" ... "Beacon_Performance".
const char* BeaconEventLabelName(BeaconEventLabels label);
// The label's name followed by `suffix`: LabelledName(Beacon_App, ":Session_Hold").
std::string LabelledName(BeaconEventLabels label, std::string_view suffix);

// A key is labelled when it starts with one of the seven names (case-sensitive prefix test).
bool IsLabelledEventKey(std::string_view key);
// The key unchanged when labelled, otherwise "Beacon_Custom:" + key.
std::string LabelEventKey(std::string_view key);

}  // namespace beacon
