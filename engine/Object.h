// Base of everything that lives in a scene, with the slot table behind destruction-aware `Ref<T>`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

// Every Object owns one slot; the slot's generation changes when the object is deleted, so any
// handle holding the old generation reads as empty from then on.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t InstanceId() const { return slot_; }

private:
    template <class> friend class Ref;
    friend class ObjectSlots;
    uint32_t slot_;
    uint32_t generation_;
};

class ObjectSlots {
public:
    static bool IsAlive(uint32_t slot, uint32_t generation) {
        return slot < generations_.size() && generations_[slot] == generation;
    }
    static uint32_t LiveCount() { return static_cast<uint32_t>(generations_.size() - freeSlots_.size()); }

private:
    friend class Object;
    // Read on every Ref access, so kept inline rather than behind a function-local static.
    static inline std::vector<uint32_t> generations_;
    static inline std::vector<uint32_t> freeSlots_;
};

// A weak handle that reads as empty once its object has been deleted (end-of-frame destruction
// or a scene unload). Copying is trivial; holding a Ref keeps nothing alive.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Assign(object); }
    Ref(T& object) { Assign(&object); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Assign(other.Get());
    }

    T* Get() const { return ptr_ && ObjectSlots::IsAlive(slot_, generation_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return Get() == nullptr; }
    void Reset() { ptr_ = nullptr; }

    // Identity of the referenced object (an emptied handle equals an empty one).
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    void Assign(T* object) {
        ptr_ = object;
        if (object) {
            const Object* base = object;
            slot_ = base->slot_;
            generation_ = base->generation_;
        }
    }
    T* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
