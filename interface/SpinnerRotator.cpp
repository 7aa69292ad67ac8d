// Spinner.
#include "interface/SpinnerRotator.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/Time.h"
#include "engine/Transform.h"

namespace game {

// Adds a turn of rate times the unscaled frame time to the local rotation: at 90 degrees per
// second, a frame of 0.02 seconds turns it by 1.8 degrees.
void SpinnerRotator::OnUpdate() {
    const float degrees = rate * engine::Time::unscaledDeltaTime();
    engine::Transform& t = transform();
    t.SetLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
}

}  // namespace game
