// The gameplay tutorial's steps, its pointing hand and its progress.
#include "heroes/GameplayTutorialManager.h"

#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "battle/GameSpeed.h"
#include "battle/WaveManager.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/TweenShortcuts.h"
#include "engine/render/Camera.h"
#include "heroes/BackpackManager.h"
#include "heroes/DraggableObject.h"
#include "heroes/GridController.h"
#include "heroes/HeroAttackController.h"
#include "heroes/HeroMergeController.h"
#include "heroes/HeroSpecialAttack.h"
#include "heroes/HeroSpecialAttackButton.h"
#include "heroes/HeroSpecialAttackLister.h"
#include "heroes/HeroStatSO.h"
#include "interface/CameraManager.h"
#include "interface/ToastMessagePopup.h"
#include "monetization/GameEvents.h"

namespace game {

namespace {

// Leads a new player through placing a hero, firing a special attack and merging two heroes, one
// step per wave. tutorialIndex selects the step; finished waves advance it and it is kept in the
// preferences. The steps are coroutines that put heroes into the backpack, poll the board each
// frame and hold back the start-wave button until the task is done. Meanwhile placements of the
// spawned hero come back through OnHeroPlaced, which aims the hand again. Hand, prompt and time
// scale are shared by the steps, so a step that ends early has to release them.
const glm::quat NO_ROTATION(1.0f, 0.0f, 0.0f, 0.0f);
const glm::vec3 HERO_SPAWN_POSITION(0.0f, 1.0f, 0.0f);  // as the roster creates its heroes
constexpr float HAND_PULSE_SCALE = 0.8f;
constexpr float HAND_PULSE_SECONDS = 1.0f;
constexpr float HAND_DRAG_SECONDS = 1.5f;

void Warn(const std::string& message) { engine::Log::Warning("GameplayTutorialManager | " + message); }

// A scene without a wave manager counts as having no wave running.
bool WaveActive() {
    const WaveManager* waves = WaveManager::Instance();
    return waves && waves->IsWaveActive();
}

// Parent of the heroes that the counts and searches below walk through; null without a roster, so
// callers check it.
engine::Transform* HeroHolder() {
    BackpackManager* roster = BackpackManager::Instance();
    return roster ? roster->heroHolder.Get() : nullptr;
}

}  // namespace

void GameplayTutorialManager::DeclareWiring(engine::Wiring& w) const {
    w.Required("fireMageHero", fireMageHero);
    w.Required("lightningMageHero", lightningMageHero);
    w.Required("startWaveButton", startWaveButton);
    w.Required("tutorialHand", tutorialHand);
    w.Required("gameplayGridPoint", gameplayGridPoint);
    // Found by OnCreate under the start-wave button, not assigned by content.
    w.RequiredFound("startWaveButtonText", startWaveButtonText);
    w.RequiredInScene<WaveManager>();
    w.RequiredInScene<BackpackManager>();
    w.RequiredInScene<HeroSpecialAttackLister>();
    w.RequiredInScene<ToastMessagePopup>();
}

bool GameplayTutorialManager::IsGameplayTutorialFinished() {
    // Finished means the stored step lies past the third wave, which OnWaveFinished reaches by
    // counting up. A missing entry reads as 0.
    return engine::Preferences::GetInt(SAVE_NAME, 0) > THIRD_WAVE;
}

void GameplayTutorialManager::OnCreate() {
    MonoSingleton::OnCreate();
    // A stray instance stops here, before it touches the progress or the hand.
    if (IsStray()) return;
    if (engine::GameObject* button = startWaveButton.Get())
        startWaveButtonText = button->GetComponentInChildren<engine::Text>(true);
    tutorialIndex = engine::Preferences::GetInt(SAVE_NAME, 0);
    if (engine::Image* hand = tutorialHand.Get()) hand->SetEnabled(false);
}

void GameplayTutorialManager::OnStart() {
    if (IsStray()) return;
    WaveManager* waves = WaveManager::Instance();
    // The step is the wave being played. The two are stored apart (the wave with the battle's
    // resume records, the progress in the preferences), so a restart after the records were
    // cleared, a kill between the two writes, or the tutorial's level entered again after its end
    // was not counted (quit on the win popup) can leave them apart; the battle wins, or the step
    // would wait for heroes the board does not have, or nothing would put a hero on the board.
    const int wave = waves ? waves->GetCurrentWaveIndex() : tutorialIndex;
    // Stored progress 2 with the battle at wave index 0 sets the step back to 0. Beyond the third
    // wave the stored value stands, as there is no step to follow.
    if (wave <= THIRD_WAVE && wave != tutorialIndex) {
        Warn("Stored progress " + std::to_string(tutorialIndex) + " but the battle is at wave " +
             std::to_string(wave + 1) + "; following the battle");
        tutorialIndex = wave;
        Store();
    }
    // Comes after the correction above, so a tutorial set back to its first wave is logged as a
    // start too.
    if (tutorialIndex == FIRST_WAVE) GameEvents::LogTutorialStart();
    if (waves) {
        waves->WaveStartedEvent.Subscribe<&GameplayTutorialManager::OnWaveStarted>(this);
        waves->WaveFinishedEvent.Subscribe<&GameplayTutorialManager::OnWaveFinished>(this);
        waves->LevelFinishedEvent.Subscribe<&GameplayTutorialManager::OnLevelFinished>(this);
    }
    UpdateTutorial();
}

// The time scale is global and would outlast this object, so a manager destroyed while it holds
// the game still gives the running speed back.
void GameplayTutorialManager::OnDestroy() { SetFrozen(false); }

// Starts the current step's routine, after stopping an earlier run under the same handle so that
// the step does not run twice. An index past the third wave starts nothing.
void GameplayTutorialManager::UpdateTutorial() {
    switch (tutorialIndex) {
        case FIRST_WAVE:
            StopRoutine(spawnRoutine_);
            spawnRoutine_ = StartRoutine(SpawnHero(fireMageHero, 1, true));
            // Its first part has run: a step that ended at once leaves no prompt standing.
            if (spawnRoutine_.IsRunning()) ToastMessagePopup::ShowMessageIfPresent(texts.placeHero, PROMPT_SECONDS);
            break;
        // No prompt here: this routine shows its own messages at later moments of the step.
        case SECOND_WAVE:
            StopRoutine(stepRoutine_);
            stepRoutine_ = StartRoutine(CheckSpecialAttackTutorial());
            break;
        case THIRD_WAVE:
            StopRoutine(stepRoutine_);
            stepRoutine_ = StartRoutine(CheckMergeTutorial());
            if (stepRoutine_.IsRunning()) ToastMessagePopup::ShowMessageIfPresent(texts.mergeHeroes, PROMPT_SECONDS);
            break;
        default: break;
    }
}

// The hand must not keep pointing at the button or the grid once the battle runs. The
// special-attack step brings it back during the wave.
void GameplayTutorialManager::OnWaveStarted() { StopPointing(); }

void GameplayTutorialManager::OnWaveFinished() {
    ++tutorialIndex;
    // Stored before the next step starts, so a game closed during that step resumes in it.
    Store();
    UpdateTutorial();
}

void GameplayTutorialManager::OnLevelFinished() {
    tutorialIndex = LEVEL_FINISHED;
    Store();
    // A step may still hold the time scale or the hand when the level ends, so both are released
    // here and not left to its routine.
    SetFrozen(false);
    StopPointing();
    GameEvents::LogTutorialFinish();
}

void GameplayTutorialManager::Store() const { engine::Preferences::SetInt(SAVE_NAME, tutorialIndex); }

// ---- steps ----

engine::Routine GameplayTutorialManager::SpawnHero(const HeroStatSO* hero, int heroesToAdd,
                                                   bool onlyCountActiveHeroes) {
    // Used by all three steps: waits for the backpack, places the hero there and guides the player
    // until the hero count reaches its target or a wave starts. Without a hero that target could
    // not be reached, so the start-wave button is shown at once to let the player go on.
    if (!hero || !hero->heroTemplate) {
        Warn("A step has no hero to spawn; it ends");
        EndStep();
        SetStartWaveButtonShown(true);
        co_return;
    }
    // The backpack is hidden during waves: the spawn waits for the wave's end.
    for (;;) {
        BackpackManager* roster = BackpackManager::Instance();
        const GridController* backpack = roster ? roster->backpackGrid.Get() : nullptr;
        if (backpack && backpack->gameObject().activeInHierarchy()) break;
        SetStartWaveButtonShown(false);
        co_await engine::NextFrame{};
    }
    // Each pass offers one hero and watches it. Another pass follows when that hero is taken out
    // before the step is done.
    for (;;) {
        // Until the backpack has room for the hero (the player may have to clear some).
        int target = 0;
        DraggableObject* spawned = nullptr;
        for (;;) {
            // Counted before placing, because the new hero joins the counted ones, and again on
            // each retry, because the player may erase heroes to make room. With 2 enabled
            // fighters and heroesToAdd 1 the target is 3, met when the newcomer's attack is
            // enabled. The merge step adds 0 and counts disabled heroes too: 2 before, 3 after the
            // spawn, and 2 again once a merge has used one up.
            const int before = CountHeroes(onlyCountActiveHeroes);
            spawned = PlaceInBackpack(hero);
            if (spawned) {
                target = before + heroesToAdd;
                break;
            }
            SetStartWaveButtonShown(false);
            co_await engine::NextFrame{};
        }
        spawnedHero = spawned;
        GuideHero(*spawned);
        // Subscribed after PlaceInBackpack, so the hero's first placement does not reach
        // OnHeroPlaced; GuideHero is called directly for it.
        spawned->ObjectPlacedEvent.Subscribe<&GameplayTutorialManager::OnHeroPlaced>(this);

        bool done = false;
        while (!WaveActive()) {
            done = CountHeroes(onlyCountActiveHeroes) == target;
            SetStartWaveButtonShown(done);
            if (done) break;
            // Gone before its step was done (erased): a new one is spawned.
            const DraggableObject* current = spawnedHero.Get();
            // The reference reads null once the hero is destroyed; IsRemoved also covers one that
            // the roster has just disabled.
            if (!current || current->IsRemoved()) break;
            co_await engine::NextFrame{};
        }
        // A wave that starts early ends the step as well, even if the count was not reached.
        if (done || WaveActive()) break;
        Warn("The tutorial's hero was taken out of the battle; spawning it again");
    }
    if (!WaveActive()) {
        StopPointing();
        PointToObject(startWaveButtonText ? &startWaveButtonText->transform() : nullptr, false);
        // Set after the pointing calls, because StopPointing resets the prompt.
        prompt = TutorialPrompt::StartWave;
    }
    ClearPrompt();
}

engine::Routine GameplayTutorialManager::CheckSpecialAttackTutorial() {
    // Awaited inside this routine, so stopping stepRoutine_ is meant to cover the spawn too, and
    // the search below finds the new mage under the holder.
    co_await SpawnHero(lightningMageHero, 1, true);

    // Kept as a reference and tested after the waits, since the hero can be merged away or erased
    // while this routine is suspended.
    engine::Ref<HeroSpecialAttack> attack(FindSpecialAttack());
    if (!attack) {
        Warn("No special attack among the heroes; the special-attack step ends");
        EndStep();
        co_return;
    }
    ToastMessagePopup::ShowMessageIfPresent(texts.bigHeroes, PROMPT_SECONDS);
    co_await engine::WaitUntil{[] { return WaveActive(); }};
    co_await engine::WaitSeconds(specialAttackWaitSeconds);
    if (!attack || !WaveActive()) {
        EndStep();
        co_return;
    }
    attack->SetSpecialAttackAsReady();
    // Until it has a target; the wave may end first (then there is nothing to fire at).
    while (attack && WaveActive() && !attack->CanPerformSpecialAttack()) co_await engine::NextFrame{};
    if (!attack || !WaveActive()) {
        EndStep();
        co_return;
    }

    HeroSpecialAttackButton* button = nullptr;
    if (HeroSpecialAttackLister* lister = engine::Engine::Current().FindObjectOfType<HeroSpecialAttackLister>()) {
        std::vector<HeroSpecialAttackButton*> buttons;
        // Several buttons may be listed, so the one that fires this hero's attack is looked for.
        lister->gameObject().GetComponentsInChildren(buttons);
        for (HeroSpecialAttackButton* candidate : buttons)
            if (candidate->GetSpecialAttack() == attack.Get()) button = candidate;
        if (!button && !buttons.empty()) button = buttons.front();
    }
    // Checked before the game is frozen: without a button the player could not fire, and firing is
    // what ends the frozen wait.
    if (!button) {
        Warn("The special attack has no button; the special-attack step ends");
        EndStep();
        co_return;
    }
    ToastMessagePopup::ShowMessageIfPresent(texts.fireSpecial, PROMPT_SECONDS);
    PointToObject(&button->transform(), false);
    prompt = TutorialPrompt::FireSpecial;

    // The game stands still until the player fires; the button's firing delay runs on real time.
    SetFrozen(true);
    while (attack && attack->CanPerformSpecialAttack()) co_await engine::NextFrame{};
    // Also reached when the hero disappears during the freeze, so time starts again in that case
    // too.
    EndStep();
}

// Picks a lightning mage already on hand as the merge target, then runs SpawnHero alongside and
// takes the start-wave button becoming active as the sign that the merge has happened. The target
// is chosen before the spawn, because the newcomer is a lightning mage too and could be picked as
// its own target, and because GuideHero needs it as soon as the hero is placed.
engine::Routine GameplayTutorialManager::CheckMergeTutorial() {
    mergeTarget = engine::Ref<engine::Transform>();
    if (engine::Transform* holder = HeroHolder()) {
        std::vector<HeroAttackController*> heroes;
        holder->gameObject().GetComponentsInChildren(heroes);
        for (HeroAttackController* hero : heroes)
            if (hero->statSO == lightningMageHero) {
                mergeTarget = &hero->transform();
                break;
            }
    }
    if (!mergeTarget) {
        Warn("No hero to merge onto; the merge step ends");
        EndStep();
        // SpawnHero, which would show the button at the end of its count, is not started on this
        // path.
        SetStartWaveButtonShown(true);
        co_return;
    }
    StopRoutine(spawnRoutine_);
    // The first part of SpawnHero runs at once and hides the button, so the wait below does not
    // pass on a button left over from before.
    spawnRoutine_ = StartRoutine(SpawnHero(lightningMageHero, 0, false));
    while (!(startWaveButton && startWaveButton->activeInHierarchy())) co_await engine::NextFrame{};

    // The merged hero becomes a fire mage of merge level 1, not a random type.
    if (engine::Transform* holder = HeroHolder()) {
        std::vector<HeroMergeController*> heroes;
        holder->gameObject().GetComponentsInChildren(heroes);
        // A merge level other than 0 marks the merged hero; the first one found is changed and the
        // routine ends.
        for (HeroMergeController* hero : heroes)
            if (hero->mergeLevel != 0) {
                hero->SetMergeLevel(0, fireMageHero);
                hero->SetMergeLevel(1, fireMageHero);
                co_return;
            }
    }
    Warn("No merged hero; nothing to turn into a fire mage");
}

// Runs after each later placement of the spawned hero and keeps leading the player until the hero
// is where the step wants it.
void GameplayTutorialManager::OnHeroPlaced(DraggableObject* draggable) {
    if (!draggable) return;
    // The roster follows only its own offer; the start-wave button counts the fighters again.
    if (BackpackManager* roster = BackpackManager::Instance()) roster->ActiveHeroCountUpdatedEvent.Raise();
    const HeroMergeController* merge = draggable->GetMergeController();
    // In the merge step an unmerged hero is led on even from the battle grid, since standing there
    // is not the goal.
    if (tutorialIndex == THIRD_WAVE && merge && merge->mergeLevel == 0) {
        GuideHero(*draggable);
        return;
    }
    const GridController* grid = draggable->GetPlacedGrid();
    // The hero has reached a grid it can attack from, so later moves by the player no longer bring
    // the hand back.
    if (grid && grid->attackableGrid) {
        draggable->ObjectPlacedEvent.Unsubscribe<&GameplayTutorialManager::OnHeroPlaced>(this);
        return;
    }
    // Put down elsewhere (back in the backpack): led to the battle grid again.
    GuideHero(*draggable);
}

// Shows the drag from the hero to the step's goal: the hero to merge with in the third wave, the
// battle grid point otherwise.
void GameplayTutorialManager::GuideHero(DraggableObject& hero) {
    const bool merging = tutorialIndex == THIRD_WAVE;
    engine::Transform* target = merging ? mergeTarget.Get() : gameplayGridPoint.Get();
    if (!target) {
        // The hero to merge onto has gone: nothing to lead to.
        StopPointing();
        return;
    }
    // Must come before ShowDragIndicator: it puts the hand on the hero, which becomes the start of
    // the drag, and it clears dragTarget.
    PointToObject(&hero.transform(), true);
    // Both destinations are world objects: the grid point lies on the battle grid.
    ShowDragIndicator(target, true);
    prompt = TutorialPrompt::DragHero;
    // Set here as well, because ShowDragIndicator returns early when there is no hand.
    dragTarget = target;
}

DraggableObject* GameplayTutorialManager::PlaceInBackpack(const HeroStatSO* hero) {
    BackpackManager* roster = BackpackManager::Instance();
    GridController* backpack = roster ? roster->backpackGrid.Get() : nullptr;
    engine::Transform* holder = roster ? roster->heroHolder.Get() : nullptr;
    std::vector<GridCell*> cells;
    // Room is checked before the hero is created, so a full backpack leaves no object behind. The
    // null result makes SpawnHero try again on the next frame.
    if (!backpack || !holder || !backpack->TryGetEmptyGridCells(hero->GetHeroGridSize(), cells)) return nullptr;
    engine::GameObject& object = engine::Instantiate(*hero->heroTemplate, HERO_SPAWN_POSITION, NO_ROTATION, holder);
    DraggableObject* draggable = object.GetComponent<DraggableObject>();
    if (!draggable) {
        engine::Log::Error("GameplayTutorialManager | The heroTemplate of '" + hero->name + "' has no DraggableObject");
        // Leaves the hero holder first, so counts and searches there do not meet the object even
        // if its destruction comes later.
        object.transform().SetParent(nullptr);
        engine::Destroy(&object);
        return nullptr;
    }
    draggable->PlaceObject(cells);
    return draggable;
}

// Searches the holder afresh on each call, so merged and erased heroes drop out without
// bookkeeping. Active means that the attack controller is enabled.
int GameplayTutorialManager::CountHeroes(bool onlyCountActiveHeroes) const {
    engine::Transform* holder = HeroHolder();
    if (!holder) return 0;
    std::vector<HeroAttackController*> heroes;
    holder->gameObject().GetComponentsInChildren(heroes);
    int count = 0;
    for (const HeroAttackController* hero : heroes)
        if (!onlyCountActiveHeroes || hero->enabled()) ++count;
    return count;
}

HeroSpecialAttack* GameplayTutorialManager::FindSpecialAttack() const {
    engine::Transform* holder = HeroHolder();
    if (!holder) return nullptr;
    std::vector<HeroSpecialAttack*> attacks;
    holder->gameObject().GetComponentsInChildren(attacks);
    // The lightning mage's, the hero of this step; another's when it has none.
    for (HeroSpecialAttack* attack : attacks)
        if (attack->GetHeroStatSO() == lightningMageHero) return attack;
    // Null when no hero has a special attack, which ends the step in the caller.
    return attacks.empty() ? nullptr : attacks.front();
}

void GameplayTutorialManager::SetStartWaveButtonShown(bool shown) {
    if (engine::GameObject* button = startWaveButton.Get()) button->SetActive(shown);
}

// Ends a standing message by showing its own text again for 0 seconds, so the wording does not
// change as it goes. A toast that is not shown is left alone, or this call would open it.
void GameplayTutorialManager::ClearPrompt() const {
    ToastMessagePopup* toast = ToastMessagePopup::Instance();
    engine::Text* label = toast ? toast->messageLabel.Get() : nullptr;
    if (toast && toast->isShown && label) toast->ShowMessage(label->text(), 0.0f);
}

void GameplayTutorialManager::SetFrozen(bool frozen) {
    // EndStep also runs when nothing is frozen; without this test it would overwrite a time scale
    // that this manager did not set.
    if (frozen == frozen_) return;
    frozen_ = frozen;
    // Returns to the game's current running speed, which need not be 1.
    engine::Time::SetTimeScale(frozen ? 0.0f : GameSpeed::RunningScale());
}

void GameplayTutorialManager::EndStep() {
    SetFrozen(false);
    StopPointing();
    ClearPrompt();
}

// ---- hand ----

engine::Transform* GameplayTutorialManager::HandHolder() const {
    // The holder carries the hand's position and the image its pulse, so the drag and the pulse
    // can be started and killed separately.
    engine::Image* hand = tutorialHand.Get();
    return hand ? hand->transform().parent() : nullptr;
}

// Interface objects are taken to be in screen coordinates already. World objects are projected
// through the main camera, and their depth is dropped to keep the hand in the interface plane.
glm::vec3 GameplayTutorialManager::ScreenPointOf(const engine::Transform& object, bool isWorldObject) const {
    if (!isWorldObject) return object.position();
    engine::Camera* camera = CameraManager::GetMainCamera();
    if (!camera) return object.position();
    glm::vec3 screen = camera->WorldToScreenPoint(object.position());
    screen.z = 0.0f;
    return screen;
}

void GameplayTutorialManager::PointToObject(engine::Transform* objectToPoint, bool isWorldObject) {
    engine::Image* hand = tutorialHand.Get();
    engine::Transform* holder = HandHolder();
    if (!hand || !holder || !objectToPoint) {
        StopPointing();
        return;
    }
    hand->SetEnabled(true);
    // A drag still running would carry the hand away from its new place at once.
    engine::Engine::Current().tweens().Kill(holder, false);
    holder->SetPosition(ScreenPointOf(*objectToPoint, isWorldObject));
    engine::Transform& handTransform = hand->transform();
    engine::Engine::Current().tweens().Kill(&handTransform, true);
    // The pulse starts from the current scale: left at 0.9 by an interrupted pulse, the hand would
    // swing between 0.9 and 0.8 instead of 1 and 0.8.
    handTransform.SetLocalScale(glm::vec3(1.0f));
    // Real time keeps the pulse going while the special-attack step has the game frozen.
    engine::TweenScale(handTransform, HAND_PULSE_SCALE, HAND_PULSE_SECONDS)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .UseRealTime();
    pointedObject = objectToPoint;
    dragTarget = engine::Ref<engine::Transform>();
}

// Moves the holder from where it stands to the target, then jumps back and repeats, so the hand
// replays a one-way drag.
void GameplayTutorialManager::ShowDragIndicator(engine::Transform* target, bool isWorldObject) {
    engine::Transform* holder = HandHolder();
    if (!holder || !target) return;
    engine::Engine::Current().tweens().Kill(holder, true);
    engine::TweenPosition(*holder, ScreenPointOf(*target, isWorldObject), HAND_DRAG_SECONDS)
        .SetEase(engine::Ease::OutCubic)
        .SetLoops(-1, engine::LoopType::Restart)
        .UseRealTime();
    dragTarget = target;
}

// Both tweens loop without end, so hiding the image is not enough and they are killed here. With
// no hand in the scene, the prompt and targets are still reset.
void GameplayTutorialManager::StopPointing() {
    if (engine::Image* hand = tutorialHand.Get()) {
        hand->SetEnabled(false);
        engine::Engine::Current().tweens().Kill(&hand->transform(), true);
    }
    if (engine::Transform* holder = HandHolder()) engine::Engine::Current().tweens().Kill(holder, true);
    prompt = TutorialPrompt::None;
    pointedObject = engine::Ref<engine::Transform>();
    dragTarget = engine::Ref<engine::Transform>();
}

}  // namespace game
