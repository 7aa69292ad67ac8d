// Image fill state.
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiDrawList.h"

namespace engine {

// Keeps the fill fraction within range and copies the image's settings into a draw item; NaN is
// tested separately because std::clamp would let it through.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

void Image::FillDrawItem(UiDrawItem& item) const {
    item.kind = UiDrawKind::Image;
    item.sprite = sprite_;
    item.imageType = type_;
    item.fillMethod = fillMethod_;
    item.fillOrigin = fillOrigin_;
    item.fillClockwise = fillClockwise_;
    // Other types report a full image, whatever amount is stored.
    item.fillAmount = type_ == ImageType::Filled ? fillAmount_ : 1.0f;
    item.preserveAspect = preserveAspect_;
}

}  // namespace engine
