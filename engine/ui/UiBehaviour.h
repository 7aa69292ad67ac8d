// Base of the interface components: finds the object's RectTransform and asks for layout on changes.
#pragma once

#include "engine/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Subclasses that override OnCreate, OnDestroy, OnEnable or OnDisable call the base version first.
class UiBehaviour : public Behaviour {
public:
    // The object's RectTransform; nullptr on an object with a plain Transform (logged at creation).
    RectTransform* rectTransform() const { return rect_ ? rect_ : FindRectTransform(); }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override { MarkLayoutDirty(); }
    void OnDisable() override { MarkLayoutDirty(); }

    // Called once with attach = true at creation and with false at destruction, so that the
    // component can take its slot on the RectTransform.
    virtual void AttachToRect(RectTransform& /*rect*/, bool /*attach*/) {}
    void MarkLayoutDirty() {
        if (RectTransform* r = rectTransform()) r->MarkLayoutDirty();
    }
    // Sets `slot` to this component on attach and clears it on detach; warns about a second one.
    template <class T>
    void TakeSlot(T*& slot, T* self, bool attach, const char* kind);

private:
    RectTransform* FindRectTransform() const;
    // An object's Transform never changes, so the lookup is kept from creation on.
    RectTransform* rect_ = nullptr;
};

void WarnSecondComponent(const GameObject& object, const char* kind);

template <class T>
void UiBehaviour::TakeSlot(T*& slot, T* self, bool attach, const char* kind) {
    if (attach) {
        if (slot && slot != self) WarnSecondComponent(gameObject(), kind);
        slot = self;
    } else if (slot == self) {
        slot = nullptr;
    }
}

}  // namespace engine
