// Menu strip layout and slide.
#include "interface/MenuPanelSwitcher.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "interface/MenuSelectorManager.h"

namespace game {

// Places the screens once from the strip's width, then answers each tab switch with a horizontal
// slide of the strip. OnCreate resolves the strip's rectangle, which the later methods depend on:
// without it neither the layout nor the slide happens. OnMenuSwitched turns a menu type into a
// pair index and that index into a target x.
void MenuPanelSwitcher::OnCreate() {
    selfRect = engine::GetRectTransform(gameObject());
    if (!selfRect) engine::Log::Error("MenuPanelSwitcher on " + gameObject().name() + " needs an interface rectangle");
}

void MenuPanelSwitcher::OnStart() {
    if (MenuSelectorManager* manager = MenuSelectorManager::Instance())
        manager->SwitchedToMenuEvent.Subscribe<&MenuPanelSwitcher::OnMenuSwitched>(this);
    else engine::Log::Error("MenuPanelSwitcher on " + gameObject().name() + ": no MenuSelectorManager in the scene");

    engine::RectTransform* strip = selfRect.Get();
    if (!strip) return;
    // Before the scene's first layout pass a strip stretched over its canvas has no width yet.
    engine::Canvas::ForceUpdateCanvases();
    const float width = strip->rect().width;
    // Index 1 is the centre: with a width of 1000, pairs 0, 1 and 2 land at -1000, 0 and 1000. A
    // pair with an empty rect is skipped but still takes up its slot.
    for (size_t i = 0; i < pairs.size(); ++i)
        if (engine::RectTransform* screen = pairs[i].rect.Get())
            screen->SetLocalPosition({width * (static_cast<float>(i) - 1.0f), 0.0f, 0.0f});
}

// The slide's callbacks hold a raw pointer to the strip's rectangle, so the tween must not outlive
// it.
void MenuPanelSwitcher::OnDestroy() { moveTween.Kill(); }

void MenuPanelSwitcher::OnMenuSwitched(MenuType targetMenu) {
    // Comes before the lookup, so a running slide ends even when the new type has no pair.
    moveTween.Kill();
    engine::RectTransform* strip = selfRect.Get();
    if (!strip) return;
    int k = -1;
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (pairs[i].type == targetMenu) {
            k = static_cast<int>(i);
            break;
        }
    }
    if (k < 0) {
        engine::Log::Error("MenuPanelSwitcher on " + gameObject().name() + " has no screen for menu " +
                           MenuTypeName(targetMenu));
        return;
    }
    // The sign is opposite to the layout's: with a width of 1000, k = 2 gives -1000, which brings
    // the screen at +1000 to 0.
    const float x = -strip->rect().width * static_cast<float>(k - 1);
    moveTween = engine::TweenFloat(
                    strip, [strip] { return strip->localPosition().x; },
                    [strip](float v) {
                        // The position is read afresh at each step and only x replaced, so y and z
                        // keep their values.
                        glm::vec3 p = strip->localPosition();
                        p.x = v;
                        strip->SetLocalPosition(p);
                    },
                    x, movementDuration)
                    .SetEase(movementEasing);
}

}  // namespace game
