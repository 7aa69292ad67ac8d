// Limits and names shared by more than one data file's reader.
#pragma once

#include "content/database/ContentReader.h"
#include "engine/render/Mesh.h"

namespace game {

inline constexpr float POSITIVE = 0.001f;  // the smallest value accepted where zero would be meaningless
inline constexpr int MAX_POOL_SIZE = 1000;

inline constexpr Named<engine::PrimitiveShape> SHAPES[] = {{"Box", engine::PrimitiveShape::Box},
                                                           {"Sphere", engine::PrimitiveShape::Sphere},
                                                           {"Cylinder", engine::PrimitiveShape::Cylinder},
                                                           {"Capsule", engine::PrimitiveShape::Capsule}};

}  // namespace game
