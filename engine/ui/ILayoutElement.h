// What a component tells layout groups about the size it wants.
#pragma once

#include "engine/ui/RectTransform.h"

namespace engine {

// A negative value means "no opinion". Among the components of one object, the highest
// layoutPriority with an opinion wins; equal priorities take the largest value.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float minSize(Axis /*axis*/) const { return -1.0f; }
    virtual float preferredSize(Axis /*axis*/) const { return -1.0f; }
    virtual float flexibleSize(Axis /*axis*/) const { return -1.0f; }
    virtual int layoutPriority() const { return 0; }
};

}  // namespace engine
