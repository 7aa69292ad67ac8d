// The menu level card's picture of the current level: its path and the kinds of enemies it sends.
// One picture is prepared per level; the one of the current level shows.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Wiring.h"

namespace game {

class LevelCardPreview : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override;
    // Content settings: one picture per configured level, in the levels' order.
    std::vector<engine::Ref<engine::GameObject>> levelPictures;

    // Shows the current level's picture, and follows the current level when it changes.
    void OnStart() override;
    void OnUpdate() override;

    // The index of the level whose picture shows; -1 before the first run or without levels.
    int ShownLevel() const { return shown_; }

private:
    void Show(int index);
    int shown_ = -1;
};

}  // namespace game
