// Label names and the labelling rule of Beaconlytics event keys.
#include "sdk/BeaconEventLabels.h"

#include <array>

namespace beacon {

namespace {
constexpr std::array<BeaconEventLabels, 7> ALL_LABELS{
    BeaconEventLabels::Beacon_App,         BeaconEventLabels::Beacon_Progression, BeaconEventLabels::Beacon_UA,
    BeaconEventLabels::Beacon_Monetization, BeaconEventLabels::Beacon_GameEconomy, BeaconEventLabels::Beacon_Custom,
    BeaconEventLabels::Beacon_Performance,
};
}  // namespace

const char* BeaconEventLabelName(BeaconEventLabels label) {
    switch (label) {
        case BeaconEventLabels::Beacon_App: return "Beacon_App";
        case BeaconEventLabels::Beacon_Progression: return "Beacon_Progression";
        case BeaconEventLabels::Beacon_UA: return "Beacon_UA";
        case BeaconEventLabels::Beacon_Monetization: return "Beacon_Monetization";
        case BeaconEventLabels::Beacon_GameEconomy: return "Beacon_GameEconomy";
        case BeaconEventLabels::Beacon_Custom: return "Beacon_Custom";
        case BeaconEventLabels::Beacon_Performance: return "Beacon_Performance";
    }
    return "Beacon_Custom";
}

std::string LabelledName(BeaconEventLabels label, std::string_view suffix) {
    std::string name = BeaconEventLabelName(label);
    name += suffix;
    return name;
}

bool IsLabelledEventKey(std::string_view key) {
    for (BeaconEventLabels label : ALL_LABELS)
        if (key.starts_with(BeaconEventLabelName(label))) return true;
    return false;
}

std::string LabelEventKey(std::string_view key) {
    if (IsLabelledEventKey(key)) return std::string(key);
    return LabelledName(BeaconEventLabels::Beacon_Custom, ":") + std::string(key);
}

}  // namespace beacon
