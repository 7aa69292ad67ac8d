// Slot table of live objects.
#include "engine/Object.h"

namespace engine {

Object::Object() {
    auto& gens = ObjectSlots::generations_;
    auto& free = ObjectSlots::freeSlots_;
    if (!free.empty()) {
        slot_ = free.back();
        free.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(gens.size());
        gens.push_back(1);
    }
    generation_ = gens[slot_];
}

Object::~Object() {
    auto& gens = ObjectSlots::generations_;
    ++gens[slot_];  // every handle of this object reads as empty from now on
    if (gens[slot_] == 0) gens[slot_] = 1;
    ObjectSlots::freeSlots_.push_back(slot_);
}

}  // namespace engine
