// Text measurement for layout.
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Estimates a label's size by counting characters and lines, without a font, and hands its drawing
// settings to the draw list. New text is recounted at once, but layout is requested only when the
// widest line or the line count differs, so going from "12" to "34" requests none. The preferred
// sizes are computed on request from those counts and the scaled font size.
void Text::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    const int widest = widestLine_;
    const int lines = lineCount_;
    Measure();
    if (widest != widestLine_ || lines != lineCount_) MarkLayoutDirty();
}

void Text::SetFontSize(int size) {
    if (size == fontSize_) return;
    fontSize_ = size < 0 ? 0 : size;
    MarkLayoutDirty();
}

void Text::Measure() {
    // Non-empty text has one line more than its newlines, so "ab\n" counts two lines; empty text
    // counts none.
    int widest = 0, current = 0, lines = text_.empty() ? 0 : 1;
    for (const char ch : text_) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            ++lines;
            current = 0;
            continue;
        }
        if ((c & 0xC0) != 0x80) widest = std::max(widest, ++current);  // count UTF-8 lead bytes only
    }
    widestLine_ = widest;
    lineCount_ = lines;
}

float Text::scaledFontSize() const { return static_cast<float>(fontSize_) * UiSystem::CurrentTextScale(); }

float Text::preferredWidth() const { return static_cast<float>(widestLine_) * scaledFontSize() * MEASURED_CHAR_WIDTH; }

float Text::preferredHeight() const { return static_cast<float>(lineCount_) * scaledFontSize() * MEASURED_LINE_HEIGHT; }

void Text::FillDrawItem(UiDrawItem& item) const {
    item.kind = UiDrawKind::Text;
    item.text = text_;
    item.fontSize = static_cast<float>(fontSize_);  // the draw list applies the text scale
    item.alignment = alignment_;
    item.bold = bold_;
    item.outlineColor = outlineColor_;
    // Relies on item.color already holding the final colour, which Collect stores before calling
    // this.
    item.outlineColor.a *= item.color.a;
    item.outlineWidth = outlineWidth_;
}

}  // namespace engine
