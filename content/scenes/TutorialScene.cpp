// The tutorial's battle scene.
#include "content/scenes/TutorialScene.h"

#include "battle/StartWaveButton.h"
#include "content/database/ContentDatabase.h"
#include "content/kit/BattleBoard.h"
#include "content/kit/ContentSprites.h"
#include "content/kit/HudKit.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "heroes/BackpackManager.h"
#include "heroes/GameplayTutorialManager.h"

namespace game {

namespace {

// Builds the battle board with the tutorial's options, then connects the parts of that board and
// the tutorial settings to one GameplayTutorialManager. The board has to come first, because the
// roster, the start button and the parent for the pointing hand are all taken from it. Without a
// roster or a safe area the scene gets an error in the log and no manager.
constexpr glm::vec2 HAND_SIZE{150.0f, 150.0f};

// The hand's holder sits in front of everything else of the heads-up display and never takes a
// touch; the picture hangs below the holder's point with its fingertip on it.
engine::Image& BuildHand(engine::Transform& hud) {
    engine::RectTransform& holder = hud::UiRect("TutorialHand", &hud, glm::vec2(0.0f), glm::vec2(0.0f), glm::vec2(0.0f));
    engine::RectTransform& hand = hud::UiRect("Hand", &holder, glm::vec2(0.0f), glm::vec2(0.0f), HAND_SIZE);
    // The pivot is the middle of the top edge, so at zero offset the picture reaches 75 units to
    // either side of the holder's point and 150 below it.
    hand.SetPivot({0.5f, 1.0f});
    return hud::Picture(hand, POINTING_HAND_SPRITE, hud::WHITE);
}

}  // namespace

void BuildTutorialScene(engine::Scene& scene, const ContentDatabase& content) {
    BattleOptions options;
    options.heroBoard = true;
    options.playerLevel = true;
    options.freshStart = false;
    options.tutorialBoard = true;
    const BattleBoard board = BuildBattleBoard(scene, content, options);
    if (!board.roster || !board.safeArea) {
        engine::Log::Error("TutorialScene | The battle has no hero board; nothing to teach");
        return;
    }
    const TutorialSettings& settings = content.tutorial();
    // Both point into the hero records of the content instead of copying them. An unset hero gives
    // null, which goes on to the roster and the manager alike.
    const HeroStatSO* fireMage = settings.fireMageHero ? &settings.fireMageHero->stat : nullptr;
    const HeroStatSO* lightningMage = settings.lightningMageHero ? &settings.lightningMageHero->stat : nullptr;
    board.roster->requiredHeroes = {fireMage, lightningMage};

    engine::GameObject& gridPoint = scene.CreateObject("GameplayGridPoint");
    gridPoint.transform().SetPosition(settings.gridPoint);
    // The hand is attached to the safe area's parent, beside the safe area and not inside it.
    engine::Transform* hud = board.safeArea->parent();

    auto& tutorial = scene.CreateObject("GameplayTutorialManager").AddComponent<GameplayTutorialManager>();
    tutorial.fireMageHero = fireMage;
    tutorial.lightningMageHero = lightningMage;
    tutorial.startWaveButton = board.startWaveButton ? &board.startWaveButton->gameObject() : nullptr;
    tutorial.tutorialHand = hud ? &BuildHand(*hud) : nullptr;
    tutorial.gameplayGridPoint = &gridPoint.transform();
    tutorial.texts = settings.texts;
    tutorial.specialAttackWaitSeconds = settings.specialAttackWaitSeconds;
}

}  // namespace game
