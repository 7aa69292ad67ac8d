// The outline of every cell a hero covers, drawn flat on the cells in the hero's colour. It is a
// child of the hero, so it follows the hero wherever it is placed, carried or merged, and goes
// with it when the hero is erased.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/Wiring.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class DraggableObject;
class HeroMergeController;
class HeroStatSO;

class FootprintOutline : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredFound("draggable", draggable);
        w.Optional("mergeController", mergeController);
    }

    // Content: the hero's colour (its alpha is the outline's) and the line width in world units.
    glm::vec4 color{1.0f};
    float width = 0.12f;
    // Below the hero's centre, just over the cells' tops.
    float height = -0.93f;  // DraggableObject::INDICATOR_HEIGHT + 0.07: just over the drop ghost

    engine::Ref<DraggableObject> draggable;            // on the same object
    engine::Ref<HeroMergeController> mergeController;  // on the same object; a merge recolours
    // One frame per footprint cell (footprint order: column by column), each of four strips.
    std::vector<engine::Ref<engine::Transform>> frames;

    // Builds one frame per cell of the hero's footprint.
    void OnCreate() override;
    void OnDestroy() override;

    void SetColor(const glm::vec4& color);

private:
    void OnHeroMerged(const HeroStatSO* heroStatSO);

    std::vector<engine::Ref<engine::SpriteRenderer>> strips;
};

}  // namespace game
