// The interface element that world touches begin on: interface controls drawn above it keep
// their touches for themselves.
#pragma once

#include "engine/Component.h"
#include "engine/ui/PointerEvents.h"

namespace game {

// Put it on a full-screen touch target (an image, transparent if need be) behind the controls.
class TouchSurface : public engine::Behaviour, public engine::IPointerDownHandler {
public:
    void OnPointerDown(const engine::PointerEventData& data) override;
};

}  // namespace game
