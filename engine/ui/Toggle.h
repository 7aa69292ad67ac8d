// An on/off switch: a tap flips it; in a group, turning one on turns the others off.
#pragma once

#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    // Raised with the new value whenever isOn changes through a tap or SetIsOn (not through
    // SetIsOnWithoutNotify), on the main thread. Objects subscribed are dropped when destroyed.
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    // The check mark: enabled while on, disabled while off.
    Graphic* graphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* graphic);
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEventData& data) override;

protected:
    void OnDestroy() override;

private:
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
