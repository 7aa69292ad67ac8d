// Safe-area fitting.
#include "interface/NotchSafeArea.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"

namespace game {

// Converts the safe area from pixels to anchors, which are fractions of the screen, once at
// creation. AdjustSafeArea reads the screen and writes the rectangle, while ComputeAnchors works
// from its arguments alone and touches no object.
void NotchSafeArea::OnCreate() { AdjustSafeArea(); }

void NotchSafeArea::ComputeAnchors(int width, int height, const engine::Rect& safeArea, bool ignoreBottom,
                                   bool ignoreTop, glm::vec2& anchorMin, glm::vec2& anchorMax) {
    // Returning here also keeps the divisions below from a zero divisor.
    if (width <= 0 || height <= 0) {
        anchorMin = glm::vec2(0);
        anchorMax = glm::vec2(1);
        return;
    }
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    const float left = safeArea.x;
    const float right = safeArea.x + safeArea.width;
    // The ignore flags affect the vertical edges only; left and right follow the safe area in
    // either case.
    const float bottom = ignoreBottom ? 0.0f : safeArea.y;
    const float top = ignoreTop ? h : safeArea.y + safeArea.height;
    // On a 1000 × 2000 screen with a safe area at y = 100 and 1800 high, the vertical anchors are
    // 0.05 and 0.95; with ignoreTop the upper one becomes 1.
    anchorMin = {left / w, bottom / h};
    anchorMax = {right / w, top / h};
}

void NotchSafeArea::AdjustSafeArea() {
    engine::RectTransform* rect = engine::GetRectTransform(gameObject());
    if (!rect) {
        engine::Log::Error("NotchSafeArea on " + gameObject().name() + " needs an interface rectangle");
        return;
    }
    glm::vec2 anchorMin, anchorMax;
    ComputeAnchors(engine::Screen::width(), engine::Screen::height(), engine::Screen::safeArea(), ignoreBottom,
                   ignoreTop, anchorMin, anchorMax);
    rect->SetAnchors(anchorMin, anchorMax);
}

}  // namespace game
