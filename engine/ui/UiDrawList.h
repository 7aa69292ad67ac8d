// Everything a drawer needs to paint the interface: visible graphics of all canvases in draw order.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Canvas;
class Graphic;

enum class UiDrawKind : uint8_t { Image, Text };

// One graphic to draw. Pointers and views are valid until the graphic changes or is destroyed,
// so use a list within the frame that built it.
struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Image;
    const Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr;  // the root canvas
    int sortingOrder = 0;
    // Screen pixels (origin bottom-left): bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec2, 4> corners{};
    Rect rect;              // axis-aligned bounds of the corners
    float rotation = 0.0f;  // degrees counter-clockwise about the view axis
    // Graphic colour × the pressed/disabled tint of its selectable × the canvas groups' alpha.
    glm::vec4 color{1.0f};

    // Images.
    std::string_view sprite;  // empty: a plain rectangle in `color`
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;  // 1 unless the image is Filled
    bool preserveAspect = false;

    // Texts.
    std::string_view text;
    float fontSize = 0.0f;  // screen pixels (font size × canvas scale × the interface's text scale)
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    glm::vec4 outlineColor{0.0f};  // its alpha already multiplied by the text's final alpha
    float outlineWidth = 0.0f;     // screen pixels, like fontSize
};

// Clears `out` and fills it back to front: root canvases by sorting order, within a canvas in
// hierarchy order (parents before children, siblings in order). Brings the canvases' layout up
// to date first. Skips disabled canvases, inactive objects, disabled graphics and graphics whose
// final alpha is 0. Reuses `out`'s storage.
void BuildUiDrawList(std::vector<UiDrawItem>& out);

}  // namespace engine
