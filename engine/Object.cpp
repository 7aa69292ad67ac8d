// Slot table of live objects.
#include "engine/Object.h"

namespace engine {

std::vector<uint32_t>& ObjectSlots::generations() {
    static std::vector<uint32_t> table;
    return table;
}

std::vector<uint32_t>& ObjectSlots::freeSlots() {
    static std::vector<uint32_t> table;
    return table;
}

uint32_t ObjectSlots::LiveCount() {
    return static_cast<uint32_t>(generations().size() - freeSlots().size());
}

Object::Object() {
    auto& gens = ObjectSlots::generations();
    auto& free = ObjectSlots::freeSlots();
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
    auto& gens = ObjectSlots::generations();
    ++gens[slot_];  // every handle of this object reads as empty from now on
    if (gens[slot_] == 0) gens[slot_] = 1;
    ObjectSlots::freeSlots().push_back(slot_);
}

}  // namespace engine
