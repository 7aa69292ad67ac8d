// The menu's caption of the current level: its number and name, over the background of its scene.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/LevelBackground.h"

namespace game {

class LevelDisplayer : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override;
    // Content settings.
    engine::Ref<engine::Image> bg;
    engine::Ref<engine::Text> levelText;  // "{level counter}-{level name}"
    std::vector<LevelBackground> levelBG;  // the first entry for the level's scene wins

    // Fills the caption and background once, from the stored current level.
    void OnStart() override;
};

}  // namespace game
