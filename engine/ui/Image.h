// A sprite or a plain coloured rectangle, optionally filled partly (bars, radial cooldowns).
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType : uint8_t { Simple, Sliced, Filled };
// fillOrigin per method: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial90 0..3 = bottom-left, top-left, top-right, bottom-right corner;
// Radial180 and Radial360 0..3 = bottom, left, top, right edge.
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    // An empty name draws a plain rectangle in the colour.
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string_view name) { sprite_.assign(name); }

    ImageType type() const { return type_; }
    void SetType(ImageType type) { type_ = type; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
    // 0..1; values outside are clamped and NaN reads as 0. Only a Filled image uses it.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    // Draw the sprite at its own aspect ratio inside the rectangle.
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

    void FillDrawItem(UiDrawItem& item) const override;

private:
    std::string sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.0f;
    bool preserveAspect_ = false;
};

}  // namespace engine
