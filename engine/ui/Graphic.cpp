// Graphic colour with selectable tint and group alpha.
#include "engine/ui/Graphic.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Resolves the colour a graphic is shown with: its own colour, times the tint of a selectable,
// times the alpha of the groups above. An explicitly linked selectable wins; otherwise one on the
// same rectangle counts only if it targets this graphic.
const Selectable* Graphic::tintSource() const {
    if (const Selectable* s = tintSource_.Get()) return s;
    const RectTransform* rect = rectTransform();
    const Selectable* own = rect ? rect->selectable() : nullptr;
    return own && own->targetGraphic() == this ? own : nullptr;
}

glm::vec4 Graphic::TintedColor(bool interactable) const {
    const Selectable* s = tintSource();
    return s ? color_ * s->StateTint(interactable) : color_;
}

glm::vec4 Graphic::EffectiveColor() const {
    const RectTransform* rect = rectTransform();
    // One walk up the groups supplies both the interactable flag for the tint and the alpha
    // applied afterwards.
    const CanvasGroup::Effect e = rect ? CanvasGroup::EffectAt(*rect) : CanvasGroup::Effect{};
    glm::vec4 c = TintedColor(e.interactable);
    c.a *= e.alpha;
    return c;
}

void Graphic::AttachToRect(RectTransform& rect, bool attach) { TakeSlot(rect.graphic_, this, attach, "graphic"); }

}  // namespace engine
