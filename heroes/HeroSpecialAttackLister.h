// The bar of special-attack buttons: one button per special attack in the battle, shown only
// during waves, in the order of their heroes on the grid.
#pragma once

#include <vector>

#include "engine/Object.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/Wiring.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/MonoSingleton.h"

namespace game {

class HeroSpecialAttack;
class HeroSpecialAttackButton;

class HeroSpecialAttackLister : public MonoSingleton<HeroSpecialAttackLister> {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("specialAttackHolder", specialAttackHolder);
        w.Required("specialAttackButtonTemplate", specialAttackButtonTemplate);
    }
    // Content settings.
    engine::Ref<engine::Transform> specialAttackHolder;              // parent of the buttons
    const engine::Template* specialAttackButtonTemplate = nullptr;   // its root carries a HeroSpecialAttackButton

    engine::Ref<engine::CanvasGroup> canvasGroup;  // on the same object, taken at the first run
    std::vector<engine::Ref<HeroSpecialAttackButton>> specialAttackButtons;

    void OnCreate() override;
    // Hides the bar and follows the waves: visible and touchable during a wave only.
    void OnStart() override;
    // Keeps the buttons in the heroes' order on the grid (heroes move, merge and arrive any time).
    void OnUpdate() override;

    // A new button for `specialAttack` at the end of the bar.
    void AddSpecialAttack(HeroSpecialAttack* specialAttack);
    // Destroys the first button of `specialAttack`, if any.
    void RemoveSpecialAttack(HeroSpecialAttack* specialAttack);

    void OnWaveStarted();
    void OnWaveFinished();

private:
    void SetVisible(bool visible);
    // Left to right by the hero's first cell, then front to back; a hero on no cell by its place.
    void SortButtons();

    // Each button's grid place, looked up once per sort; kept between frames so sorting every
    // frame allocates nothing.
    struct SortEntry {
        glm::vec3 place;
        engine::Ref<HeroSpecialAttackButton> button;
    };
    std::vector<SortEntry> sortEntries_;
};

}  // namespace game
