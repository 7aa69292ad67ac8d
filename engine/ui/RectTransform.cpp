// Anchor placement, kept in step with the Transform's local position.
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Turns anchors, pivot, size delta and anchored position into a rectangle's size and its
// Transform's local x/y, and adopts positions written through the Transform. Setters sync while
// the old anchors and pivot still hold, then write fields, call ApplyPlacement and request layout
// through Changed. A size change runs down through the children, and SetPivot re-places them
// itself. The parent link is cached and refreshed from OnHierarchyChanged.
glm::vec2 RectTransform::ParentSize() const { return parentRect_ ? parentRect_->size_ : glm::vec2(0.0f); }

// Gives the local position for a zero anchored position, relative to the parent's pivot. With a
// parent 200 wide and pivot 0.5, anchors 0 and 1 and an own pivot of 0.25 give x = -100 + 200 *
// 0.25 = -50.
glm::vec2 RectTransform::AnchorReference() const {
    const glm::vec2 parentSize = ParentSize();
    const glm::vec2 parentMin = parentRect_ ? -parentRect_->pivot_ * parentSize : glm::vec2(0.0f);
    return parentMin + parentSize * glm::mix(anchorMin_, anchorMax_, pivot_);
}

// An outside move shows as a difference from appliedLocal_. It must be converted with the anchors
// and pivot it was made under, so setters call this before overwriting them.
void RectTransform::SyncFromTransform() const {
    const glm::vec3& local = localPosition();
    if (local.x == appliedLocal_.x && local.y == appliedLocal_.y) return;
    appliedLocal_ = glm::vec2(local);
    anchoredPosition_ = appliedLocal_ - AnchorReference();
}

void RectTransform::ApplyPlacement() {
    const glm::vec2 oldSize = size_;
    size_ = ParentSize() * (anchorMax_ - anchorMin_) + sizeDelta_;
    const glm::vec2 local = AnchorReference() + anchoredPosition_;
    // Recorded before the write, so a later sync sees this rectangle's own placement and not an
    // outside move.
    appliedLocal_ = local;
    const glm::vec3& current = localPosition();
    if (current.x != local.x || current.y != local.y) SetLocalPosition(glm::vec3(local, current.z));
    // Children depend on this size and pivot but not on this position, so a plain move need not
    // visit them.
    if (size_ != oldSize) {
        for (RectTransform* child : rectChildren()) child->ApplyPlacement();
    }
}

void RectTransform::Changed(bool layoutRelevant) {
    if (layoutRelevant) MarkLayoutDirty();
}

glm::vec2 RectTransform::anchoredPosition() const {
    SyncFromTransform();
    return anchoredPosition_;
}

void RectTransform::SetAnchorMin(glm::vec2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(glm::vec2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    SyncFromTransform();
    anchorMin_ = min;
    anchorMax_ = max;
    ApplyPlacement();
    Changed();
}

void RectTransform::SetPivot(glm::vec2 v) {
    if (v == pivot_) return;
    SyncFromTransform();
    pivot_ = v;
    ApplyPlacement();
    // Children hang off this rectangle's corner, which moved relative to the pivot.
    for (RectTransform* child : rectChildren()) child->ApplyPlacement();
    Changed();
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    // Sync before comparing: after an outside move the stored value is stale, and setting it again
    // would return without moving the rectangle back.
    SyncFromTransform();
    if (v == anchoredPosition_) return;
    anchoredPosition_ = v;
    ApplyPlacement();
    // A moved child of a layout group is put back by the next pass, as the group drives it.
    Changed(parentRect_ && parentRect_->layoutGroup_);
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
    if (v == sizeDelta_) return;
    SyncFromTransform();
    sizeDelta_ = v;
    ApplyPlacement();
    Changed();
}

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
glm::vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }

// Moves the lower-left edges and keeps the upper-right ones. With pivot 0.5, size delta 100 and
// position 0, changing the minimum from -50 to -30 gives size delta 80 and position 10, so the
// maximum stays 10 + 40 = 50.
void RectTransform::SetOffsetMin(glm::vec2 v) {
    const glm::vec2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += offset * (glm::vec2(1.0f) - pivot_);
    ApplyPlacement();
    Changed();
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    const glm::vec2 offset = v - offsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += offset * pivot_;
    ApplyPlacement();
    Changed();
}

void RectTransform::Stretch() {
    SyncFromTransform();
    anchorMin_ = glm::vec2(0.0f);
    anchorMax_ = glm::vec2(1.0f);
    sizeDelta_ = glm::vec2(0.0f);
    anchoredPosition_ = glm::vec2(0.0f);
    ApplyPlacement();
    Changed();
}

Rect RectTransform::rect() const { return Rect{-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y}; }

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int a = static_cast<int>(axis);
    glm::vec2 delta = sizeDelta_;
    // The anchors already supply part of the size: for 150 in a parent 400 wide with anchors 0 and
    // 0.5, the delta is 150 - 200 = -50.
    delta[a] = size - ParentSize()[a] * (anchorMax_[a] - anchorMin_[a]);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    const int a = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
    const bool end = edge == RectEdge::Top || edge == RectEdge::Right;
    SyncFromTransform();
    const float anchor = end ? 1.0f : 0.0f;
    // The position is that of the pivot, measured from the chosen edge. Inset 10, size 40 and
    // pivot 0.5 give -10 - 20 = -30 from the top or right, and 10 + 20 = 30 from the bottom or
    // left.
    const float position = end ? -inset - size * (1.0f - pivot_[a]) : inset + size * pivot_[a];
    if (anchorMin_[a] == anchor && anchorMax_[a] == anchor && sizeDelta_[a] == size && anchoredPosition_[a] == position)
        return;
    anchorMin_[a] = anchorMax_[a] = anchor;
    sizeDelta_[a] = size;
    anchoredPosition_[a] = position;
    ApplyPlacement();
    Changed();
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    const glm::mat4& m = localToWorldMatrix();
    auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}

Rect RectTransform::ScreenRect() const {
    const auto c = GetWorldCorners();
    glm::vec2 lo(c[0]), hi(c[0]);
    for (const glm::vec3& p : c) {
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screen, glm::vec2& local) const {
    // Overlay canvases are flat: invert the x/y part of the world matrix only.
    const glm::mat4& m = localToWorldMatrix();
    // Columns a and b are the local axes in screen space and t is the pivot's position. With scale
    // 2 and t = (100, 50), screen (140, 70) gives d = (40, 20), det = 4 and local (20, 10). A
    // near-zero determinant has no usable inverse, so local is left unwritten.
    const glm::vec2 a(m[0]), b(m[1]), t(m[3]);
    const float det = a.x * b.y - b.x * a.y;
    if (std::abs(det) < 1e-12f) return false;
    const glm::vec2 d = screen - t;
    local = glm::vec2((d.x * b.y - b.x * d.y) / det, (a.x * d.y - d.x * a.y) / det);
    return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    glm::vec2 local;
    return ScreenPointToLocalPoint(screen, local) && rect().Contains(local);
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    // Later finds overwrite earlier ones, which makes the outermost canvas win. A parent with a
    // plain Transform ends the walk, because parentRect_ is null there.
    for (const RectTransform* r = this; r; r = r->parentRect_)
        if (r->canvas_) found = r->canvas_;
    return found;
}

const std::vector<RectTransform*>& RectTransform::rectChildren() const {
    if (rectChildrenStale_) {
        rectChildren_.clear();
        for (Transform* c : children())
            if (auto* rc = dynamic_cast<RectTransform*>(c)) rectChildren_.push_back(rc);
        rectChildrenStale_ = false;
    }
    return rectChildren_;
}

void RectTransform::MarkLayoutDirty() {
    if (LayoutPassScope::active()) return;
    if (Canvas* c = rootCanvas()) c->MarkLayoutDirty();
}

void RectTransform::AttachToParent() {
    appliedParent_ = parent();
    parentRect_ = dynamic_cast<RectTransform*>(parent());
    // A local position changed by the move (world pose kept) is adopted against the new parent;
    // otherwise the anchored position is kept.
    SyncFromTransform();
    ApplyPlacement();
}

void RectTransform::OnHierarchyChanged() {
    // Called on a parent whose children changed, and on a child that moved or was reordered.
    rectChildrenStale_ = true;
    for (Transform* c : children()) {
        auto* rc = dynamic_cast<RectTransform*>(c);
        // Parent and child may both report the same move; the appliedParent_ check lets whichever
        // comes first attach and the other skip it.
        if (rc && rc->appliedParent_ != this) rc->AttachToParent();
    }
    if (appliedParent_ != parent()) AttachToParent();
    // A reorder keeps the same parent, so AttachToParent does not run, yet the parent's cached
    // sibling order is out of date.
    if (parentRect_) parentRect_->rectChildrenStale_ = true;
    MarkLayoutDirty();
}

GameObject& CreateUiObject(std::string name, Transform* parent) {
    return CreateGameObjectWith(std::make_unique<RectTransform>(), std::move(name), parent);
}

GameObject& CreateUiObject(Scene& scene, std::string name, Transform* parent) {
    return scene.CreateObjectWith(std::make_unique<RectTransform>(), std::move(name), parent);
}

RectTransform* GetRectTransform(const GameObject& object) { return dynamic_cast<RectTransform*>(&object.transform()); }

}  // namespace engine
