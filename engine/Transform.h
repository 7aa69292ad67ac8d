// Placement in the scene graph: local position/rotation/scale, parent, ordered children.
#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"

namespace engine {

class Transform : public Component {
public:
    Transform() { receivesFrameHooks_ = false; }
    ~Transform() override = default;

    Transform* parent() const { return parent_; }
    // Keeps the world placement by default; SetParent(nullptr) makes the object top-level.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // Order among siblings (top-level objects order within their scene). The last child is drawn in front.
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* root();
    bool IsChildOf(const Transform& ancestor) const;
    // Direct child by name, or a path "a/b/c".
    Transform* Find(std::string_view path) const;

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& r);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& r);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r);
    glm::vec3 eulerAngles() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    // The same floats as TransformPoint, for readers that want one point and not the matrix (the
    // physics refresh): a top-level transform whose matrix is out of date computes the point from
    // its local placement and leaves the matrix unbuilt.
    glm::vec3 WorldPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

    void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(const glm::vec3& axis, float degrees);  // about a world axis
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // Changes with every change of this transform or an ancestor, and when its ancestors change:
    // the latest change stamp along the chain. Readers compare it with a copy.
    uint64_t version() const;
    // Counts changes of every transform: readers that watch many transforms skip their scan when
    // it has not moved since they last looked.
    static uint64_t changeCount() { return changeCount_; }

protected:
    virtual void OnHierarchyChanged() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    void MarkDirty();
    void MarkSubtreeDirty();
    void DetachFromParentList();

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool dirty_ = true;
    uint64_t stamp_ = 0;  // changeCount_ at this transform's last change
    static inline uint64_t changeCount_ = 0;
};

inline uint64_t Transform::version() const {
    uint64_t v = stamp_;
    for (const Transform* p = parent_; p; p = p->parent_) v = v > p->stamp_ ? v : p->stamp_;
    return v;
}

inline glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

inline glm::vec3 Transform::WorldPoint(const glm::vec3& p) const {
    if (parent_ || !dirty_) return TransformPoint(p);
    // The matrix's columns times the point, added in the order of glm's matrix-vector product, so
    // the result is bit for bit what the matrix would give.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    const glm::vec3 x = r[0] * localScale_.x, y = r[1] * localScale_.y, z = r[2] * localScale_.z;
    return (x * p.x + y * p.y) + (z * p.z + localPosition_);
}

// A rotation that looks along `forward` with `up`; a near-zero forward gives the identity.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

}  // namespace engine
