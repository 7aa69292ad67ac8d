// Canvas order, per-frame layout and hit testing.
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

namespace {

// Front to back: later siblings are drawn over earlier ones, and children over their parent.
Graphic* RaycastNode(const RectTransform& rect, glm::vec2 screen, bool blocks) {
    // Returning here prunes the whole subtree, not just this object.
    if (!rect.gameObject().activeInHierarchy()) return nullptr;
    if (const Canvas* nested = rect.canvas(); nested && !nested->enabled()) return nullptr;
    // The flag is inherited downwards: a group that ignores its parents replaces it, another can
    // only turn it off. The walk therefore goes on when it is false, since a deeper group may turn
    // it on again.
    if (const CanvasGroup* g = rect.canvasGroup(); g && g->IsActiveAndEnabled())
        blocks = g->ignoreParentGroups() ? g->blocksRaycasts() : blocks && g->blocksRaycasts();
    const auto& children = rect.rectChildren();
    // Children are tried before the object's own graphic, last sibling first. Testing before the
    // decrement keeps the unsigned index from wrapping, also when there are no children.
    for (size_t i = children.size(); i-- > 0;)
        if (Graphic* hit = RaycastNode(*children[i], screen, blocks)) return hit;
    Graphic* graphic = rect.graphic();
    if (blocks && graphic && graphic->raycastTarget() && graphic->IsActiveAndEnabled() && rect.ContainsScreenPoint(screen))
        return graphic;
    return nullptr;
}

}  // namespace

// Up to 16 canvases and 64 groups fit without the vectors reallocating.
UiSystem::UiSystem() {
    canvases_.reserve(16);
    roots_.reserve(16);
    groups_.reserve(64);
}

void UiSystem::SetTextScale(float scale) {
    // Zero and negative scales are ignored and the previous scale stays.
    if (scale <= 0.0f || scale == textScale_) return;
    textScale_ = scale;
    for (Canvas* canvas : canvases_) canvas->MarkLayoutDirty();
}

float UiSystem::CurrentTextScale() {
    const UiSystem* system = Engine::Current().FindSystem<UiSystem>();
    return system ? system->textScale() : 1.0f;
}

void UiSystem::Register(Canvas& canvas) {
    // Registering the same canvas twice keeps one entry, so it is not laid out or drawn twice.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}
void UiSystem::Unregister(Canvas& canvas) { std::erase(canvases_, &canvas); }
void UiSystem::Register(LayoutGroup& group) {
    if (std::find(groups_.begin(), groups_.end(), &group) == groups_.end()) groups_.push_back(&group);
}
void UiSystem::Unregister(LayoutGroup& group) { std::erase(groups_, &group); }

// Rebuilds the shared roots_ on each call, so a returned reference shows the result of the latest
// call and must not be iterated across another one.
const std::vector<Canvas*>& UiSystem::rootCanvases() {
    roots_.clear();
    for (Canvas* c : canvases_)
        if (c->IsActiveAndEnabled() && c->isRootCanvas()) roots_.push_back(c);
    // Insertion sort: a handful of canvases, and std::stable_sort may allocate.
    for (size_t i = 1; i < roots_.size(); ++i) {
        // The canvas is held aside while those that belong after it shift right. With orders 0, 5,
        // 2, the 2 moves the 5 up one slot and stops behind the 0.
        Canvas* c = roots_[i];
        size_t j = i;
        auto before = [](const Canvas* a, const Canvas* b) {
            return a->sortingOrder() != b->sortingOrder() ? a->sortingOrder() < b->sortingOrder()
                                                          : a->creationSequence() < b->creationSequence();
        };
        while (j > 0 && before(c, roots_[j - 1])) {
            roots_[j] = roots_[j - 1];
            --j;
        }
        roots_[j] = c;
    }
    return roots_;
}

// Groups are checked first so that the marks they raise are seen by the canvas loop of the same
// call.
void UiSystem::UpdateCanvases() {
    // Objects switched on or off under a group change its layout even when no component said so.
    for (LayoutGroup* g : groups_)
        if (g->IsActiveAndEnabled() && g->LayoutChildrenChanged())
            if (RectTransform* r = g->rectTransform()) r->MarkLayoutDirty();
    for (Canvas* c : rootCanvases()) {
        // Placement happens for clean canvases too, and before the flag is read, so a layout
        // request it raises is served in this pass.
        c->PlaceRoot();
        if (!c->layoutDirty()) continue;
        RectTransform* rect = c->rectTransform();
        if (!rect) continue;
        LayoutRebuilder::RunPasses(*rect);
        // Cleared only after the passes, so a mark set on this canvas while they run does not
        // cause another layout next time. A canvas without a rectangle keeps its flag.
        c->layoutDirty_ = false;
    }
}

// Walks the back-to-front list from its end, so a hit in a front canvas hides those behind it. It
// runs no layout itself; call UpdateCanvases first when positions may be stale.
Graphic* UiSystem::Raycast(glm::vec2 screen) {
    const auto& roots = rootCanvases();
    for (size_t i = roots.size(); i-- > 0;) {
        const RectTransform* rect = roots[i]->rectTransform();
        if (!rect) continue;
        if (Graphic* hit = RaycastNode(*rect, screen, true)) return hit;
    }
    return nullptr;
}

}  // namespace engine
