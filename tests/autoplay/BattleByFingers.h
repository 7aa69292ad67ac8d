// A battle of the levels' scene driven by fingers, as a player plays it: where a widget or a
// world point is on the screen, and a hero dragged from the offer onto the battle grid.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Random.h"
#include "engine/backend/headless/TouchScript.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "heroes/BackpackManager.h"
#include "heroes/DraggableObject.h"
#include "heroes/GridCell.h"
#include "heroes/GridController.h"
#include "tests/autoplay/GameFixture.h"

namespace gk::test {

inline glm::vec2 ScreenOf(const glm::vec3& world) {
    return glm::vec2(engine::Camera::main()->WorldToScreenPoint(world));
}

inline glm::vec2 CentreOf(const engine::Component& widget) {
    return engine::GetRectTransform(widget.gameObject())->ScreenRect().center();
}

// A battle of the player's current level, entered as from the menu. The shared generator is
// seeded first, so the heroes offered do not depend on what the tests before this one drew.
struct Battle {
    GameInstance game;
    engine::TouchScript fingers{game.h};

    explicit Battle(const game::ContentDatabase& db) : game(db) {
        engine::Random::Seed(1);
        game.EnterBattle();
    }

    game::DraggableObject* OfferedHero(size_t i = 0) {
        game::BackpackManager* roster = game::BackpackManager::Instance();
        return roster && i < roster->summonedHeroes.size() ? roster->summonedHeroes[i].Get() : nullptr;
    }

    // A finger drags `hero` onto the first free room of the battle grid for its footprint.
    bool DragToBattle(game::DraggableObject& hero) {
        game::GridController* battle = game::BackpackManager::Instance()->gameplayGrid.Get();
        std::vector<game::GridCell*> cells;
        if (!battle->TryGetEmptyGridCells(hero.gridSize, cells)) return false;
        glm::vec3 target(0.0f);
        for (const game::GridCell* cell : cells) target += cell->transform().position() / static_cast<float>(cells.size());
        const glm::vec2 from = ScreenOf(hero.transform().position()), to = ScreenOf(target);
        fingers.Press(0, from).Step();
        for (int i = 1; i <= 8; ++i) fingers.Move(0, from + (to - from) * (static_cast<float>(i) / 8.0f)).Step();
        fingers.Release(0, to).Step(3);
        return hero.GetPlacedGrid() == battle;
    }
};

}  // namespace gk::test
