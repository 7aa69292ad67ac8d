// A value between a minimum and a maximum, shown by a fill rectangle and set by dragging.
#pragma once

#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

enum class SliderDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler {
public:
    // Raised with the new value whenever it changes through a drag or SetValue (not through
    // SetValueWithoutNotify), on the main thread. Objects subscribed are dropped when destroyed.
    Event<float> onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool on);

    // Clamped to [min, max] and, with wholeNumbers, rounded half to even.
    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // 0..1 between min and max (0 when they are equal).
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    SliderDirection direction() const { return direction_; }
    void SetDirection(SliderDirection d);
    // The fill is stretched from the start edge of its parent to the value; the handle sits at the value.
    RectTransform* fillRect() const { return fill_.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* handleRect() const { return handle_.Get(); }
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    bool usesDragThreshold() const override { return false; }

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& data);
    int axis() const;
    bool reversed() const;

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    Ref<RectTransform> fill_;
    Ref<RectTransform> handle_;
};

}  // namespace engine
