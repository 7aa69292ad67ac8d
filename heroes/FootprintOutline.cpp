// Footprint outline.
#include "heroes/FootprintOutline.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "heroes/DraggableObject.h"
#include "heroes/GridController.h"
#include "heroes/HeroMergeController.h"
#include "heroes/HeroStatSO.h"

namespace game {

namespace {
// The frame stays a little inside its cell, so neighbouring heroes' outlines do not touch.
constexpr float INSET = 0.15f;
}  // namespace

void FootprintOutline::OnCreate() {
    draggable = GetComponent<DraggableObject>();
    mergeController = GetComponent<HeroMergeController>();
    if (HeroMergeController* merge = mergeController.Get())
        merge->HeroMergedEvent.Subscribe<&FootprintOutline::OnHeroMerged>(this);
    if (!frames.empty() || !draggable) return;

    const glm::ivec2 size = glm::max(draggable->gridSize, glm::ivec2(0));
    const float scale = GridController::GRID_CELL_SCALE;
    const float side = scale - INSET;
    const float w = std::clamp(width, 0.01f, side * 0.5f);
    const float edge = (side - w) * 0.5f;
    // Flat on the board, like the drop ghost: the sprite's plane turned onto the ground.
    const glm::quat flat = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    engine::GameObject& holder = engine::CreateGameObject("FootprintOutline", &transform());
    holder.transform().SetLocalPosition({0.0f, height, 0.0f});
    for (int i = 0; i < size.x; ++i) {
        for (int j = 0; j < size.y; ++j) {
            engine::GameObject& frame =
                engine::CreateGameObject("Cell" + std::to_string(i * size.y + j), &holder.transform());
            // The same layout as the footprint's cells around its centre (DragManager::GetHoveredGridCells).
            frame.transform().SetLocalPosition({scale * (static_cast<float>(i) - 0.5f * static_cast<float>(size.x - 1)),
                                                0.0f,
                                                -scale * (static_cast<float>(j) - 0.5f * static_cast<float>(size.y - 1))});
            const glm::vec3 offsets[4] = {{0, 0, edge}, {0, 0, -edge}, {edge, 0, 0}, {-edge, 0, 0}};
            for (int k = 0; k < 4; ++k) {
                engine::GameObject& strip = engine::CreateGameObject("Strip", &frame.transform());
                strip.transform().SetLocalPosition(offsets[k]);
                strip.transform().SetLocalRotation(flat);
                auto& sprite = strip.AddComponent<engine::SpriteRenderer>();
                sprite.sprite = "white";
                sprite.color = color;
                sprite.size = k < 2 ? glm::vec2(side, w) : glm::vec2(w, side);
                strips.emplace_back(&sprite);
            }
            frames.emplace_back(&frame.transform());
        }
    }
}

void FootprintOutline::OnDestroy() {
    if (HeroMergeController* merge = mergeController.Get())
        merge->HeroMergedEvent.Unsubscribe<&FootprintOutline::OnHeroMerged>(this);
}

void FootprintOutline::SetColor(const glm::vec4& c) {
    color = c;
    for (const engine::Ref<engine::SpriteRenderer>& strip : strips)
        if (engine::SpriteRenderer* sprite = strip.Get()) sprite->color = c;
}

void FootprintOutline::OnHeroMerged(const HeroStatSO* heroStatSO) {
    // The merged hero may take another type: the outline shows the type it fights as, keeping its
    // own alpha.
    if (heroStatSO) SetColor(glm::vec4(glm::vec3(heroStatSO->heroColor), color.a));
}

}  // namespace game
