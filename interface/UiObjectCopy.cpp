// Interface element copies.
#include "interface/UiObjectCopy.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

// Rebuilds an interface object tree by reading values from the source and setting them on newly
// made objects. CopyUiObject hands the work to CopyInactive, which creates an object, switches it
// off, sets its placement, then its components, and recurses into the children. The root stays off
// until CopyUiObject restores its flag as the last step, so children switched on earlier remain
// inactive in the hierarchy until the whole tree is built.
void CopyGraphic(const engine::Graphic& from, engine::Graphic& to) {
    to.SetColor(from.color());
    to.SetRaycastTarget(from.raycastTarget());
    to.SetEnabled(from.enabled());
}

// Only kinds found on the source are added to the copy, and GetComponent yields a single component
// for each kind.
void CopyComponents(const engine::GameObject& source, engine::GameObject& copy) {
    if (const auto* image = source.GetComponent<engine::Image>()) {
        auto& to = copy.AddComponent<engine::Image>();
        CopyGraphic(*image, to);
        to.SetSprite(image->sprite());
        to.SetType(image->type());
        to.SetFillMethod(image->fillMethod());
        to.SetFillOrigin(image->fillOrigin());
        to.SetFillClockwise(image->fillClockwise());
        to.SetFillAmount(image->fillAmount());
        to.SetPreserveAspect(image->preserveAspect());
    }
    if (const auto* text = source.GetComponent<engine::Text>()) {
        auto& to = copy.AddComponent<engine::Text>();
        CopyGraphic(*text, to);
        to.SetText(text->text());
        to.SetFontSize(text->fontSize());
        to.SetAlignment(text->alignment());
        to.SetBold(text->bold());
    }
    if (const auto* group = source.GetComponent<engine::CanvasGroup>()) {
        auto& to = copy.AddComponent<engine::CanvasGroup>();
        to.SetAlpha(group->alpha());
        to.SetInteractable(group->interactable());
        to.SetBlocksRaycasts(group->blocksRaycasts());
        to.SetIgnoreParentGroups(group->ignoreParentGroups());
        to.SetEnabled(group->enabled());
    }
}

void CopyPlacement(const engine::GameObject& source, engine::GameObject& copy) {
    const engine::Transform& from = source.transform();
    engine::Transform& to = copy.transform();
    const auto* fromRect = engine::GetRectTransform(source);
    auto* toRect = engine::GetRectTransform(copy);
    if (fromRect && toRect) {
        toRect->SetAnchors(fromRect->anchorMin(), fromRect->anchorMax());
        toRect->SetPivot(fromRect->pivot());
        toRect->SetSizeDelta(fromRect->sizeDelta());
        // Set after the anchors, pivot and size, because an anchored position only has meaning
        // relative to them.
        toRect->SetAnchoredPosition(fromRect->anchoredPosition());
        // Only z comes from the source. The copy's x and y are read back from what the rectangle
        // settings produced under the new parent; the source's x and y belong to its own parent's
        // rectangle and would undo that placement.
        to.SetLocalPosition({to.localPosition().x, to.localPosition().y, from.localPosition().z});
    } else {
        to.SetLocalPosition(from.localPosition());
    }
    to.SetLocalRotation(from.localRotation());
    to.SetLocalScale(from.localScale());
}

engine::GameObject& CopyInactive(const engine::GameObject& source, engine::Transform* parent) {
    // Built inactive, so the components start once, with every value in place.
    engine::GameObject& copy = engine::GetRectTransform(source) ? engine::CreateUiObject(source.name(), parent)
                                                                : engine::CreateGameObject(source.name(), parent);
    copy.SetActive(false);
    copy.SetLayer(source.layer());
    copy.SetTag(source.tag());
    CopyPlacement(source, copy);
    CopyComponents(source, copy);
    for (size_t i = 0, n = source.ChildCount(); i < n; ++i) {
        const engine::GameObject* child = source.ChildObject(i);
        // Children are visited in index order and each copy is appended last, so siblings keep
        // their order and with it their drawing order.
        engine::GameObject& childCopy = CopyInactive(*child, &copy.transform());
        // Uses the child's own flag, not its effective state, so a child that is only off because
        // an ancestor is off is still copied as on.
        childCopy.SetActive(child->activeSelf());
    }
    return copy;
}

}  // namespace

engine::GameObject& CopyUiObject(const engine::GameObject& source, engine::Transform* parent) {
    engine::GameObject& copy = CopyInactive(source, parent);
    copy.SetActive(source.activeSelf());
    return copy;
}

}  // namespace game
