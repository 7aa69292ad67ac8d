// The root component of every hero: its footprint, the cells it stands on, its resting place and
// the footprint indicator shown while it is dragged.
#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Wiring.h"

namespace game {

class GridCell;
class GridController;
class HeroMergeController;

class DraggableObject : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("mesh", mesh);
        w.Required("gridIndicator", gridIndicator);
        w.RequiredFound("mergeController", mergeController);
    }
    // Raised after every completed placement (not when the placement erased the hero). Listeners
    // on other objects unsubscribe when the hero or they go (the roster does so for its offer).
    engine::Event<DraggableObject*> ObjectPlacedEvent;

    // Content settings.
    glm::ivec2 gridSize{1, 1};                  // footprint: x columns, y rows
    engine::Ref<engine::Transform> mesh;        // the visible body, punched on placement
    engine::Ref<engine::Transform> gridIndicator;  // a child of the hero while it rests

    glm::vec3 placedPos{0.0f};  // resting position; y stays what it was at creation
    engine::Ref<GridController> placedGrid;
    engine::Ref<HeroMergeController> mergeController;
    std::vector<engine::Ref<GridCell>> placedGridCells;  // footprint order
    engine::TweenHandle placementTween;

    static constexpr float PLACEMENT_PUNCH = 0.5f;
    static constexpr float PLACEMENT_PUNCH_SECONDS = 0.4f;
    static constexpr float INDICATOR_HEIGHT = -1.0f;  // below the hero's centre, on the cells

    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Occupies `placedCells` (footprint order; null entries are skipped) and rests on their
    // centre. Returns early when a cell removed the hero (the eraser): nothing more happens to it.
    void PlaceObject(std::span<GridCell* const> placedCells);
    // Frees its cells.
    void RemoveObject();
    // Back to the resting position, indicator under the hero again.
    void ReturnObject();
    // Shows the indicator on the hovered cells, standing on its own; under the hero when any is missing.
    void UpdateIndicator(std::span<GridCell* const> hoveredCells);
    void DisableIndicator();
    // Tints the indicator's ghost (its sprites), when it has one.
    void SetIndicatorColor(const glm::vec4& color);
    // The indicator stands away from the resting position.
    bool HasMoved() const;

    const glm::vec3& GetPlacedPos() const { return placedPos; }
    GridController* GetPlacedGrid() const { return placedGrid.Get(); }
    HeroMergeController* GetMergeController() const { return mergeController.Get(); }
    const std::vector<engine::Ref<GridCell>>& GetPlacedGridCells() const { return placedGridCells; }

    // Taken out of the battle (its DraggableObject disabled by the roster, or its object destroyed).
    bool IsRemoved() const;
};

}  // namespace game
