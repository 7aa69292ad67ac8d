// The publisher SDK's adapters of this build, created under the bootstrap scene's initializer
// (which moves them under the facade, so that they live for the whole run).
#pragma once

namespace engine {
class GameObject;
}

namespace game {

class ContentDatabase;

// Adds one child per adapter under `parent`. Each registers with the facade when it is created,
// before the start-up pipeline's first step; their order is the order of the fan-out lists.
void AddSdkAdapters(engine::GameObject& parent, const ContentDatabase& content);

}  // namespace game
