// Scene graph placement with cached world matrices.
#include "engine/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace {
// Stores placement as local values and derives the world matrix and rotation on demand. Local
// setters store a value and mark this transform and its subtree dirty; world getters go through
// localToWorldMatrix, which rebuilds stale caches from the topmost dirty ancestor down. World
// setters convert into the parent's space and end in the local setters. SetParent moves list
// membership, and ownership when the scene differs, before it recomputes local values and active
// state.
glm::mat4 Compose(const glm::vec3& p, const glm::quat& r, const glm::vec3& s) {
    glm::mat4 m = glm::mat4_cast(r);
    // Scaling the rotation's columns applies scale first, then rotation, then translation to a
    // point.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = glm::vec4(p, 1.0f);
    return m;
}
}  // namespace

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float len = glm::length(forward);
    // The negated test also sends a NaN length to the identity.
    if (!(len > 1e-6f)) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    // An up parallel to forward gives a zero cross product, so Z stands in, then X if forward lies
    // along Z too. Forward and up both (0, 1, 0) give r = (-1, 0, 0).
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(1, 0, 0), f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

void Transform::MarkDirty() {
    // Descendants' versions read this stamp up their chain, so only the dirty flags go down, and
    // not below a transform that is dirty already: below a dirty transform everything is dirty.
    stamp_ = ++changeCount_;
    // The stamp is taken before this return, so a second change made while still dirty still shows
    // in version().
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_) c->MarkSubtreeDirty();
}

void Transform::MarkSubtreeDirty() {
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_) c->MarkSubtreeDirty();
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        const glm::mat4 local = Compose(localPosition_, localRotation_, localScale_);
        if (parent_) {
            // The recursion cleans the ancestors first, which keeps the rule MarkDirty relies on:
            // nothing clean sits below a dirty transform.
            world_ = parent_->localToWorldMatrix() * local;
            worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
        }
        dirty_ = false;
    }
    return world_;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }
glm::quat Transform::rotation() const {
    // Called only to refresh worldRotation_.
    localToWorldMatrix();
    return worldRotation_;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& r) {
    localRotation_ = r;
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}
glm::vec3 Transform::localEulerAngles() const { return glm::degrees(glm::eulerAngles(localRotation_)); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(glm::quat(glm::radians(degrees))); }
glm::vec3 Transform::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }

void Transform::SetPosition(const glm::vec3& p) {
    // Solves parent * local = p: under an unrotated, unscaled parent at x = 10, world x = 13
    // becomes local x = 3.
    if (parent_) SetLocalPosition(glm::vec3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(p, 1.0f)));
    else SetLocalPosition(p);
}
void Transform::SetRotation(const glm::quat& r) {
    if (parent_) SetLocalRotation(glm::normalize(glm::inverse(parent_->rotation()) * r));
    else SetLocalRotation(r);
}
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    SetPosition(p);
    SetRotation(r);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(p, 1.0f));
}

void Transform::Rotate(const glm::vec3& axis, float degrees) {
    // The new turn multiplies from the left, which makes the axis a world axis.
    SetRotation(glm::normalize(glm::angleAxis(glm::radians(degrees), glm::normalize(axis)) * rotation()));
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    const glm::vec3 dir = worldTarget - position();
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, worldUp));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : gameObject().scene().rootObjects();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == this) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : gameObject().scene().roots_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // The index counts positions with this transform already taken out: of three siblings two
    // remain, so an index of 5 becomes 2, the end.
    const int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + clamped, this);
    // Order does not affect placement, so nothing is marked dirty.
    OnHierarchyChanged();
}

// The huge index is clamped to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// Follows the first child matching each part and never backtracks: with two children named a, only
// the first is searched for "a/b". An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

void Transform::DetachFromParentList() {
    if (parent_) {
        std::erase(parent_->children_, this);
        parent_->OnHierarchyChanged();
    } else {
        gameObject().scene().RemoveRoot(*this);
    }
}

// The old parent's OnHierarchyChanged runs while parent_ still points to it; the new parent's runs
// once the child is listed but before its local values are recomputed.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf counts a transform as its own child, so this also refuses parenting to itself.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("SetParent would make '" + gameObject().name() + "' its own ancestor; ignored");
        return;
    }
    // World values must be read before parent_ changes, because they are computed through the old
    // chain.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();

    // Comes before the scene move, since a top-level transform has to leave the root list of the
    // scene it still belongs to.
    DetachFromParentList();
    if (parent && &parent->gameObject().scene() != &gameObject().scene()) {
        // Moving under an object of another scene moves the subtree to that scene.
        std::vector<GameObject*> subtree;
        gameObject().CollectSubtree(subtree);
        Scene& from = gameObject().scene();
        Scene& to = parent->gameObject().scene();
        for (GameObject* o : subtree) {
            // Ownership passes straight from one scene to the other, so the object stays alive
            // throughout.
            to.Adopt(from.Release(*o));
            o->scene_ = &to;
        }
    }
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        parent->OnHierarchyChanged();
    } else {
        gameObject().scene().AddRoot(*this);
    }

    if (worldPositionStays) {
        if (parent) {
            localPosition_ = glm::vec3(glm::inverse(parent->localToWorldMatrix()) * glm::vec4(worldPos, 1.0f));
            localRotation_ = glm::normalize(glm::inverse(parent->rotation()) * worldRot);
            const glm::vec3 ps = parent->lossyScale();
            // World scale 6 under a parent scale of 2 gives local 3; a zero parent axis gives 0
            // instead of a division by zero.
            localScale_ = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                                    ps.z != 0 ? worldScale.z / ps.z : 0);
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    // Clearing the flag stops MarkDirty from returning early, so it walks down to the children.
    dirty_ = false;  // every descendant's placement depends on the new parent
    MarkDirty();
    OnHierarchyChanged();

    // A top-level object has no parent to switch it off, so its parent counts as active.
    const bool parentActive = parent ? parent->gameObject().activeInHierarchy() : true;
    gameObject().RefreshActiveInHierarchy(parentActive);
}

}  // namespace engine
