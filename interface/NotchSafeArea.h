// Fits an interface rectangle into the part of the screen free of notches and rounded corners.
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Screen.h"

namespace game {

class NotchSafeArea : public engine::Behaviour {
public:
    bool ignoreBottom = false;  // content: extend down to the screen's bottom edge
    bool ignoreTop = false;     // content: extend up to the screen's top edge

    // Fitted once, here; later orientation or resolution changes are not followed.
    void OnCreate() override;

    // Sets the rectangle's anchors to the safe area (offsets are left as they are).
    void AdjustSafeArea();

    // The anchors for a screen of `width` × `height` pixels and its safe area. An unknown
    // resolution (0) gives full-screen anchors.
    static void ComputeAnchors(int width, int height, const engine::Rect& safeArea, bool ignoreBottom,
                               bool ignoreTop, glm::vec2& anchorMin, glm::vec2& anchorMax);
};

}  // namespace game
