// Physics bodies.
#include "engine/Rigidbody.h"

namespace engine {

namespace {
uint32_t g_epoch = 1;
void Bump() {
    if (++g_epoch == 0) g_epoch = 1;  // 0 means "not cached" to colliders
}
}  // namespace

Rigidbody::Rigidbody() { Bump(); }
Rigidbody::~Rigidbody() { Bump(); }
uint32_t Rigidbody::Epoch() { return g_epoch; }

}  // namespace engine
