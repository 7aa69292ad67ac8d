// Draw list collection.
#include "engine/ui/UiDrawList.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// `textScale` is the interface's text scale (UiSystem::textScale), read once per list.
void Collect(const RectTransform& rect, const Canvas& canvas, CanvasGroup::Effect effect, float textScale,
             std::vector<UiDrawItem>& out) {
    if (!rect.gameObject().activeInHierarchy()) return;
    if (const Canvas* nested = rect.canvas(); nested && !nested->enabled()) return;
    // The effect is passed by value, so a group's change reaches this object and its descendants
    // but not its siblings.
    if (const CanvasGroup* g = rect.canvasGroup()) effect = g->Apply(effect);
    if (const Graphic* graphic = rect.graphic(); graphic && graphic->IsActiveAndEnabled()) {
        glm::vec4 color = graphic->TintedColor(effect.interactable);
        color.a *= effect.alpha;
        // Full transparency drops only this graphic; the children are still visited below.
        if (color.a > 0.0f) {
            UiDrawItem& item = out.emplace_back();
            item.graphic = graphic;
            item.canvas = &canvas;
            item.sortingOrder = canvas.sortingOrder();
            item.color = color;
            const auto world = rect.GetWorldCorners();
            glm::vec2 lo(world[0]), hi(world[0]);
            for (size_t i = 0; i < 4; ++i) {
                item.corners[i] = glm::vec2(world[i]);
                lo = glm::min(lo, item.corners[i]);
                hi = glm::max(hi, item.corners[i]);
            }
            item.rect = Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
            // Corner 0 to corner 1 is the rectangle's up edge. Pointing straight up it gives 0
            // degrees; pointing left, (-1, 0), it gives atan2(1, 0), or 90.
            const glm::vec2 up = item.corners[1] - item.corners[0];
            item.rotation = glm::degrees(std::atan2(-up.x, up.y));
            // Has to run before the scaling below, because a text writes its unscaled sizes here.
            // Font size 14 with a matrix scale of 2 and a text scale of 1.5 ends as 42, while an
            // outline of 1 ends as 2.
            graphic->FillDrawItem(item);
            const float scale = glm::length(glm::vec2(rect.localToWorldMatrix()[1]));
            item.fontSize *= scale * textScale;
            item.outlineWidth *= scale;
        }
    }
    for (const RectTransform* child : rect.rectChildren()) Collect(*child, canvas, effect, textScale, out);
}

}  // namespace

void BuildUiDrawList(std::vector<UiDrawItem>& out) {
    out.clear();
    UiSystem& system = Engine::Current().GetSystem<UiSystem>();
    // Runs before the loop because it refills the same root list that the loop iterates.
    system.UpdateCanvases();
    for (const Canvas* canvas : system.rootCanvases())
        if (const RectTransform* rect = canvas->rectTransform())
            Collect(*rect, *canvas, CanvasGroup::Effect{}, system.textScale(), out);
}

}  // namespace engine
