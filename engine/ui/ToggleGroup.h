// Keeps at most one toggle of a set on (tabs, radio choices).
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {

class Toggle;

class ToggleGroup : public Behaviour {
public:
    // With switch-off allowed, the toggle that is on can be turned off, leaving none on.
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool on) { allowSwitchOff_ = on; }

    // Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    bool AnyOtherToggleOn(const Toggle& except) const;
    // The first toggle that is on, or nullptr.
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);

    // Called by Toggle::SetGroup.
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);

private:
    std::vector<Ref<Toggle>> toggles_;
    bool allowSwitchOff_ = false;
};

}  // namespace engine
