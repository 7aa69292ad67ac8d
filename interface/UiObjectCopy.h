// Copies an interface element (its rectangle, image, text and canvas group, and those of its
// descendants) under a parent: flying currency icons and repeated hearts are copies of an authored one.
#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The copy is appended as the parent's last child (drawn in front of its siblings), with the
// source's active state; its components have run their creation hooks when this returns. Other
// component kinds on the source are not copied.
engine::GameObject& CopyUiObject(const engine::GameObject& source, engine::Transform* parent);

}  // namespace game
