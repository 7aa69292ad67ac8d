// A label: a string drawn in one font size, colour and alignment, with a rough measured size for layout.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Text : public Graphic {
public:
    // Layout measures text without a font: each character is this many font sizes wide and each
    // line this many high. The drawer uses real glyphs; layout only needs a stable estimate.
    static constexpr float MEASURED_CHAR_WIDTH = 0.55f;
    static constexpr float MEASURED_LINE_HEIGHT = 1.2f;

    const std::string& text() const { return text_; }
    // Reuses the string's storage; asks for layout only when the measured size changes.
    void SetText(std::string_view text);
    // As set; measured and drawn times the interface's text scale (UiSystem::textScale).
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    float scaledFontSize() const;
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
    bool bold() const { return bold_; }
    void SetBold(bool bold) { bold_ = bold; }
    // An edge of `width` canvas units around the glyphs, faded with the text: keeps a label
    // readable on any background. Alpha 0 or width 0 draws none.
    const glm::vec4& outlineColor() const { return outlineColor_; }
    float outlineWidth() const { return outlineWidth_; }
    void SetOutline(const glm::vec4& color, float width) {
        outlineColor_ = color;
        outlineWidth_ = width < 0.0f ? 0.0f : width;
    }

    // Widest line in characters × font size × MEASURED_CHAR_WIDTH; lines × font size × MEASURED_LINE_HEIGHT.
    float preferredWidth() const;
    float preferredHeight() const;
    float preferredSize(Axis axis) const override { return axis == Axis::Horizontal ? preferredWidth() : preferredHeight(); }

    void FillDrawItem(UiDrawItem& item) const override;

private:
    void Measure();

    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool bold_ = false;
    glm::vec4 outlineColor_{0.0f};
    float outlineWidth_ = 0.0f;
    int widestLine_ = 0;  // in code points
    int lineCount_ = 0;
};

}  // namespace engine
