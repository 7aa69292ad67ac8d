// Toggles and toggle groups.
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

// Switches a toggle and its graphic, and lets a group keep its members exclusive. Turning a toggle
// on makes the group turn the others off through their own setters, so their graphics and events
// follow. The group holds its members as Ref entries, and toggles register and unregister
// themselves.
void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic_.Get()) g->SetEnabled(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(*this);
    group_ = group;
    if (group) {
        // Register first: if another member is on, its switch-off is refused unless the group can
        // find this toggle on in its list.
        group->RegisterToggle(*this);
        if (isOn_) group->NotifyToggleOn(*this, false);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    ToggleGroup* group = group_.Get();
    // The last toggle on in a group that needs one stays on.
    if (!on && group && group->IsActiveAndEnabled() && !group->allowSwitchOff() && !group->AnyOtherToggleOn(*this))
        return;
    // Set before notifying the group, because the others may only switch off once AnyOtherToggleOn
    // sees this one on.
    isOn_ = on;
    if (on && group && group->IsActiveAndEnabled()) group->NotifyToggleOn(*this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Raise(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnDestroy() {
    Selectable::OnDestroy();
    if (ToggleGroup* group = group_.Get()) group->UnregisterToggle(*this);
}

// ---- ToggleGroup ----

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    for (const Ref<Toggle>& t : toggles_)
        if (t == &toggle) return;
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    // Also drops entries whose reference has become empty, so the list is tidied whenever a toggle
    // leaves.
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return t.IsEmpty() || t == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    // By index: a value-change handler may add toggles to the group meanwhile.
    for (size_t i = 0; i < toggles_.size(); ++i) {
        Toggle* other = toggles_[i].Get();
        // Skipping toggles that are already off also ends the exchange: switching one off does not
        // notify the group again.
        if (!other || other == &toggle || !other->isOn()) continue;
        if (sendCallback) other->SetIsOn(false);
        else other->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

bool ToggleGroup::AnyOtherToggleOn(const Toggle& except) const {
    for (const Ref<Toggle>& t : toggles_)
        if (Toggle* toggle = t.Get(); toggle && toggle != &except && toggle->isOn()) return true;
    return false;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (const Ref<Toggle>& t : toggles_)
        if (Toggle* toggle = t.Get(); toggle && toggle->isOn()) return toggle;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool allowed = allowSwitchOff_;
    // Without this, the last toggle still on would refuse to switch off in an active group that
    // requires one. The previous setting returns after the loop.
    allowSwitchOff_ = true;
    for (size_t i = 0; i < toggles_.size(); ++i) {
        Toggle* t = toggles_[i].Get();
        if (!t) continue;
        if (sendCallback) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff_ = allowed;
}

}  // namespace engine
