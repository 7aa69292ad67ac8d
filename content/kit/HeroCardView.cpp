// Hero cards.
#include "content/kit/HeroCardView.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "content/kit/InterfaceKit.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "heroes/HeroStatSO.h"
#include "interface/ComfortSettings.h"
#include "progression/HeroCardSO.h"

namespace game {

namespace {

namespace palette = ui::palette;

// Shares of the card's width.
constexpr float RIM = 0.04f;
constexpr float PAD = 0.05f;
constexpr float ICON = 0.74f;
constexpr float NAME_FONT = 0.16f;
constexpr float CAPTION_FONT = 0.19f;
constexpr float LINE = 1.3f;  // a text's box height, in font sizes
// A bold letter's width, in font sizes, with room for wide capitals: measured on the drawn font.
constexpr float BOLD_CHAR_WIDTH = 0.78f;

constexpr glm::vec3 INK{0.08f, 0.09f, 0.13f};
constexpr glm::vec3 GREY{0.45f, 0.47f, 0.52f};
constexpr glm::vec4 LOCKED_TEXT{0.72f, 0.74f, 0.8f, 1.0f};

// Rounds to a whole size: on a card 190 wide, 190 × 0.16 = 30.4 gives 30 for the name and 190 ×
// 0.19 = 36.1 gives 36 for the caption.
int FontSize(float width, float share) { return static_cast<int>(std::lround(width * share)); }

// Sets `text` on `label` at the font size, at most `largest`, at which its longest line fits the
// label's width without wrapping, also with larger text.
void SetFittedText(engine::Text& label, std::string_view text, int largest) {
    label.SetText(text);
    if (largest <= 0) return;
    size_t longest = 0;
    // The end is clamped because find returns npos on the last line. "Level 2" over "Cards 3/20"
    // gives lengths 7 and 10, then start is 19, past the size of 18, and the loop ends. An empty
    // text passes once with length 0.
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    const engine::RectTransform* box = engine::GetRectTransform(label.gameObject());
    int size = largest;
    // A card 190 wide has a label 170 wide: for 10 letters 170 / 7.8 is about 21.8, divided
    // further by the larger-text scale and cut to a whole number. With no rect or no letters the
    // largest size stands.
    if (box && longest > 0)
        size = std::min(size, static_cast<int>(box->sizeDelta().x / (BOLD_CHAR_WIDTH * static_cast<float>(longest) *
                                                                     ComfortSettings::LARGER_TEXT_SCALE)));
    label.SetFontSize(std::max(1, size));
}

}  // namespace

void HeroCardView::Show(const HeroCardSO& card, std::string_view caption, HeroCardTone tone) {
    const bool locked = tone == HeroCardTone::Locked;
    glm::vec3 color = card.statSO ? glm::vec3(card.statSO->heroColor) : glm::vec3(palette::PANEL_LIGHT);
    // Done before the frame and face take the colour, so both dim together: a channel of 1.0
    // becomes 0.35 + 0.65 × 0.45, about 0.64.
    if (locked) color = glm::mix(color, GREY, 0.65f);
    if (engine::Image* f = frame.Get()) f->SetColor({color, 1.0f});
    if (engine::Image* f = face.Get()) f->SetColor({glm::mix(color, INK, 0.62f), 1.0f});
    if (engine::Image* i = icon.Get()) {
        i->SetSprite(card.heroIcon);
        // Both tones set a colour, so a view that showed a locked card loses the dimming when it
        // next shows an owned one.
        i->SetColor(locked ? glm::vec4(0.55f, 0.55f, 0.55f, 1.0f) : glm::vec4(1.0f));
    }
    if (engine::Text* name = nameText.Get()) {
        // Fits from the stored largest size, not the label's current one, so a short name shown
        // after a long one grows back.
        SetFittedText(*name, card.heroName, nameFontSize);
        name->SetColor(locked ? LOCKED_TEXT : palette::TEXT);
    }
    if (engine::Text* text = captionText.Get()) {
        SetFittedText(*text, caption, captionFontSize);
        text->SetColor(locked ? LOCKED_TEXT : palette::ACCENT);
    }
}

HeroCardView& BuildHeroCard(engine::Transform& parent, const std::string& name, const HeroCardStyle& style,
                            glm::vec2 anchor, glm::vec2 offset) {
    const float w = style.size.x;
    engine::Image& frame = ui::MakeImage(parent, name, anchor, style.size, palette::PANEL_LIGHT, "rounded", offset);
    const float rim = std::round(w * RIM);
    engine::Image& face = ui::MakeImage(frame.transform(), "Face", glm::vec2(0.5f), style.size - glm::vec2(2.0f * rim),
                                        palette::PANEL, "rounded");
    const float iconSize = std::round(w * ICON);
    const float pad = std::round(w * PAD);
    float top = rim + pad;  // below the card's top edge
    // The offset places the icon's centre, hence the half size: at width 190 the rim is 8, the pad
    // 10 and the icon 141, so the centre lies 18 + 70.5 = 88.5 below the top edge and the name
    // starts at 159.
    engine::Image& icon = ui::MakeImage(frame.transform(), "Icon", {0.5f, 1.0f}, glm::vec2(iconSize), glm::vec4(1.0f),
                                        "", {0.0f, -(top + iconSize * 0.5f)});
    top += iconSize;
    const float textWidth = w - 2.0f * rim - 4.0f;

    auto& view = frame.gameObject().AddComponent<HeroCardView>();
    view.frame = &frame;
    view.face = &face;
    view.icon = &icon;
    if (style.showName) {
        const int font = FontSize(w, NAME_FONT);
        const float height = static_cast<float>(font) * LINE;
        // Show needs this size: left at 0, SetFittedText would set the text but skip the fitting.
        view.nameFontSize = font;
        view.nameText = &ui::MakeLabel(frame.transform(), "Name", "", font, {0.5f, 1.0f}, {textWidth, height},
                                       {0.0f, -(top + height * 0.5f)}, engine::TextAnchor::MiddleCenter, palette::TEXT,
                                       true);
    }
    if (style.showCaption) {
        const int font = FontSize(w, CAPTION_FONT);
        // A line count below 1 is treated as 1. The box is anchored at the card's bottom, so
        // further lines extend it upwards, towards the name.
        const float height = static_cast<float>(font) * LINE * static_cast<float>(std::max(style.captionLines, 1));
        view.captionFontSize = font;
        view.captionText = &ui::MakeLabel(frame.transform(), "Caption", "", font, {0.5f, 0.0f}, {textWidth, height},
                                          {0.0f, rim + pad * 0.5f + height * 0.5f}, engine::TextAnchor::MiddleCenter,
                                          palette::ACCENT, true);
    }
    return view;
}

std::string HeroCardAmountCaption(int amount) { return fmt::format("x{}", amount); }

// An unlocked card gives two lines, so its style needs captionLines of 2 to have room for them.
std::string HeroCardLevelCaption(const HeroCardSO& card) {
    if (!card.GetUnlockState()) return "Locked";
    return fmt::format("Level {}\nCards {}", card.GetLevel(), card.GetCardDetail());
}

}  // namespace game
