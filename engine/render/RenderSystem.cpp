// Camera list and global shader parameters of one engine.
#include "engine/render/RenderSystem.h"

#include <algorithm>

namespace engine {

void RenderSystem::AddCamera(Camera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void RenderSystem::RemoveCamera(Camera& camera) { std::erase(cameras_, &camera); }

}  // namespace engine
