// The first battle that teaches: over its first three waves the player places a hero, fires a
// special attack and merges two heroes, led by a pointing hand and standing prompts, with the
// start-wave control hidden until each step is done.
#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Wiring.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoSingleton.h"

namespace game {

class DraggableObject;
class HeroSpecialAttack;
class HeroStatSO;

// The prompts of the steps (content).
struct TutorialTexts {
    std::string placeHero = "Drag hero to battle grid";
    std::string bigHeroes = "Heroes that are bigger than 1 grid size can use their special abilities";
    std::string fireSpecial = "Activate hero's ability to unleash a powerful attack!";
    std::string mergeHeroes = "Merge two heroes of the same type by dragging";
};

// What the hand asks for at the moment, readable by a player who cannot see the screen (the bot).
enum class TutorialPrompt { None, DragHero, StartWave, FireSpecial };

// In the tutorial battle's scene; the wave manager, the roster and the toast live in the same scene.
class GameplayTutorialManager : public MonoSingleton<GameplayTutorialManager> {
public:
    void DeclareWiring(engine::Wiring& w) const override;

    static constexpr const char* SAVE_NAME = "Tutorial";  // preference key of the progress
    static constexpr int FIRST_WAVE = 0;   // place a hero
    static constexpr int SECOND_WAVE = 1;  // fire a special attack
    static constexpr int THIRD_WAVE = 2;   // merge
    static constexpr int LEVEL_FINISHED = 10;
    static constexpr float PROMPT_SECONDS = 9999.0f;  // a standing prompt, taken away by the step

    // Content settings.
    const HeroStatSO* fireMageHero = nullptr;
    const HeroStatSO* lightningMageHero = nullptr;  // larger than one cell, so it has a special attack
    engine::Ref<engine::GameObject> startWaveButton;
    engine::Ref<engine::Image> tutorialHand;  // its parent object is what moves
    // A point on the battle grid (a world object), where the first two drags lead.
    engine::Ref<engine::Transform> gameplayGridPoint;
    TutorialTexts texts;
    float specialAttackWaitSeconds = 4.0f;  // game time into the second wave before the charge is filled

    // Run-time state.
    int tutorialIndex = 0;
    engine::Ref<engine::Transform> mergeTarget;
    engine::Ref<engine::Text> startWaveButtonText;
    TutorialPrompt prompt = TutorialPrompt::None;
    engine::Ref<engine::Transform> pointedObject;  // what the hand points at (or starts its drag from)
    engine::Ref<engine::Transform> dragTarget;     // where the drag leads, with DragHero
    engine::Ref<DraggableObject> spawnedHero;      // the hero of the running step

    // The stored progress (0 when absent) is past the third wave. No instance needed.
    static bool IsGameplayTutorialFinished();

    void OnCreate() override;
    void OnStart() override;
    // A freeze of this manager never outlives it.
    void OnDestroy() override;

    void OnWaveStarted();
    void OnWaveFinished();
    void OnLevelFinished();
    void OnHeroPlaced(DraggableObject* draggable);

    void PointToObject(engine::Transform* objectToPoint, bool isWorldObject);
    void ShowDragIndicator(engine::Transform* target, bool isWorldObject);
    void StopPointing();

    bool isFrozen() const { return frozen_; }

private:
    void UpdateTutorial();
    // Spawns `hero` on the backpack and leads it to its place; the start-wave control shows once
    // the count of heroes (fighting ones, or all with !onlyCountActiveHeroes) is `heroesToAdd`
    // above the count before the spawn. Relative, so a resumed or restarted step can always finish.
    engine::Routine SpawnHero(const HeroStatSO* hero, int heroesToAdd, bool onlyCountActiveHeroes);
    engine::Routine CheckSpecialAttackTutorial();
    engine::Routine CheckMergeTutorial();

    // The hand leads from `hero` to the step's destination.
    void GuideHero(DraggableObject& hero);
    DraggableObject* PlaceInBackpack(const HeroStatSO* hero);
    int CountHeroes(bool onlyCountActiveHeroes) const;
    HeroSpecialAttack* FindSpecialAttack() const;
    void SetStartWaveButtonShown(bool shown);
    // Takes the standing prompt away.
    void ClearPrompt() const;
    void SetFrozen(bool frozen);
    // A step whose hero, attack or button has gone ends here: time runs, the hand and prompt go.
    void EndStep();
    void Store() const;
    engine::Transform* HandHolder() const;
    glm::vec3 ScreenPointOf(const engine::Transform& object, bool isWorldObject) const;

    engine::RoutineHandle spawnRoutine_;
    engine::RoutineHandle stepRoutine_;
    bool frozen_ = false;
};

}  // namespace game
