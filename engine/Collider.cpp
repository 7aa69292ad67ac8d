// Collider registration with the physics world and the cached body lookup.
#include "engine/Collider.h"

#include "engine/Engine.h"
#include "engine/PhysicsWorld.h"
#include "engine/Rigidbody.h"
#include "engine/Transform.h"

namespace engine {

// Enabling a collider registers it with the physics world, and disabling or destroying it takes it
// out; in between, parameter changes mark its slot dirty. The rigidbody lookup walks up the
// ancestors and remembers its answer, together with the body epoch and the ancestors passed.
Collider::~Collider() {
    if (world_) world_->Unregister(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // Without a world there is nothing to mark; the setters, which BoxCollider's constructor also
    // uses, then just store the value.
    if (world_) world_->MarkDirty(slot_);
}

void Collider::OnEnable() { Engine::Current().GetSystem<PhysicsWorld>().Register(*this); }

void Collider::OnDisable() {
    if (world_) world_->Unregister(*this);
}

Bounds Collider::bounds() const {
    ColliderShape shape;
    ComputeShape(transform(), shape);
    return Bounds::FromMinMax(shape.boundsMin, shape.boundsMax);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (bodyEpoch_ == Rigidbody::Epoch()) {
        // Same bodies everywhere: the answer holds while the searched ancestors are the same.
        const Transform* t = transform().parent();
        bool same = true;
        for (uint8_t i = 0; i < chainLength_ && same; ++i) {
            same = t == chain_[i];
            if (same) t = t->parent();
        }
        // A found body ends the chain at its owner. If none was found, the search reached the
        // root, so `t` must be null again; otherwise a parent added above the old root would be
        // missed.
        if (same && (bodyFound_ || t == nullptr)) return body_.Get();
    }
    return FindBody();
}

Rigidbody* Collider::FindBody() const {
    bodyEpoch_ = Rigidbody::Epoch();
    bodyFound_ = false;
    body_ = nullptr;
    chainLength_ = 0;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        // The collider's own transform is not stored, as it cannot change.
        if (t != &transform()) {
            if (chainLength_ == BODY_CHAIN_MAX) {
                bodyEpoch_ = 0;  // too deep to remember: searched again next time
                chainLength_ = 0;
            } else if (bodyEpoch_ != 0) {
                chain_[chainLength_++] = t;
            }
        }
        if (Rigidbody* body = t->gameObject().GetComponent<Rigidbody>()) {
            body_ = body;
            bodyFound_ = true;
            return body;
        }
    }
    return nullptr;
}

}  // namespace engine
