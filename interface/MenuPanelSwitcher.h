// The menu's strip of screens: lays them out side by side and slides the selected one into view.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Easing.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/Wiring.h"
#include "engine/ui/RectTransform.h"
#include "interface/MenuPanelPair.h"
#include "interface/MenuType.h"

namespace game {

// On the strip, whose rectangle is as wide as one screen (W). The screen of pair i sits at
// x = W × (i − 1), so with three pairs at −W, 0 and +W; showing pair k moves the strip to
// x = −W × (k − 1). The slide runs on game time and stops when the strip is destroyed.
class MenuPanelSwitcher : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredFound("selfRect", selfRect);
    }
    // Content settings.
    std::vector<MenuPanelPair> pairs;  // in strip order
    engine::Ease movementEasing = engine::Ease::OutCubic;
    float movementDuration = 0.0f;  // seconds

    engine::Ref<engine::RectTransform> selfRect;  // the strip, taken at creation
    engine::TweenHandle moveTween;                // the running slide, if any

    void OnCreate() override;
    // Subscribes to MenuSelectorManager::SwitchedToMenuEvent and lays out the screens; the strip
    // itself is not moved (the scene is built showing the first tab's screen).
    void OnStart() override;
    void OnDestroy() override;

    // Replaces a running slide with one to the first pair of `targetMenu`; a type without a pair
    // is a content error: logged, and the strip stays.
    void OnMenuSwitched(MenuType targetMenu);
};

}  // namespace game
