// The battle's hero roster: the offer of heroes on the backpack between waves, summoning and
// erasing, the count of fighting heroes, the random type of a merge, and the roster record that
// rebuilds the battle grid when a battle is resumed.
#pragma once

#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/Wiring.h"
#include "foundation/MonoSingleton.h"
#include "foundation/PoolRecipe.h"
#include "foundation/SaveData.h"

namespace game {

class DraggableObject;
class GridCell;
class GridController;
class HeroStatSO;
struct HeroDatabaseSO;

class BackpackManager : public MonoSingleton<BackpackManager> {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("eraseFX", eraseFX);
        w.Required("heroDatabaseSO", heroDatabaseSO);
        w.Required("gameplayGrid", gameplayGrid);
        w.Required("backpackGrid", backpackGrid);
        w.Required("eraserGrid", eraserGrid);
        w.Required("heroHolder", heroHolder);
        w.Optional("backpackGridCorners", backpackGridCorners);
    }
    static constexpr const char* SAVE_NAME = "GameplayHeroData";  // resume record

    // One hero of the roster record. Indexes refer to availableHeroes as built in this battle.
    struct HeroInfo {
        bool isActive = false;     // it fights; restored on the battle grid, else on the backpack
        int baseHeroIndex = 0;     // whose heroTemplate rebuilds its body
        int heroStatIndex = 0;     // its current type (a merge may have changed it)
        int mergeLevel = 0;
        std::vector<glm::vec3> cellPoses;  // world positions of its cells, in footprint order
        GK_JSON_MEMBER_FIELDS(HeroInfo, isActive, baseHeroIndex, heroStatIndex, mergeLevel, cellPoses)
    };

    struct Data : SaveData {
        std::vector<HeroInfo> heroes;
        GK_JSON_MEMBER_FIELDS_DERIVED(Data, SaveData, heroes)
    };

    // Raised when the number of active heroes may have changed. The start-wave button listens;
    // both live in the battle scene.
    engine::Event<> ActiveHeroCountUpdatedEvent;

    // Content settings.
    bool summonHeroOnStart = true;  // an offer when the battle starts and after every wave
    int heroSummonCount = 3;        // heroes per offer
    const PoolRecipe* eraseFX = nullptr;  // pooled effect shown where a hero is removed
    const HeroDatabaseSO* heroDatabaseSO = nullptr;
    // Available in this battle whatever their cards say (the tutorial's heroes), so that its
    // roster record can rebuild them.
    std::vector<const HeroStatSO*> requiredHeroes;
    engine::Ref<GridController> gameplayGrid;
    engine::Ref<GridController> backpackGrid;
    engine::Ref<GridController> eraserGrid;
    engine::Ref<engine::Transform> heroHolder;  // parent of every hero of the battle, and of nothing else
    engine::Ref<engine::GameObject> backpackGridCorners;

    // Run-time state.
    std::vector<const HeroStatSO*> availableHeroes;  // unlocked heroes, or all when none is
    std::vector<engine::Ref<DraggableObject>> summonedHeroes;  // the offer not yet placed to fight
    Data data;
    std::vector<const HeroStatSO*> summonableHeroes;  // scratch list while summoning

    // Takes the available heroes from the database and hands the start-wave button its count.
    void OnCreate() override;
    // Rebuilds a resumed battle's heroes, follows the waves and makes the first offer.
    void OnStart() override;

    // Discards the current offer and places a new one on the backpack. A slot for which no
    // available hero fits stays empty.
    void SummonHero();
    // Takes a hero out of the battle for good: out of the offer, erased, then the count event. Its
    // DraggableObject is disabled first, which tells an eraser cell met again in the same
    // placement, and the placement itself, that it is gone.
    void RemoveHero(DraggableObject* hero);
    // A uniformly random available hero on the shared generator; none when there is none.
    const HeroStatSO* GetRandomHeroStatSO() const;
    // Heroes under the holder that are not part of the offer.
    int GetActiveHeroCount() const;
    // Index in availableHeroes, or -1.
    int IndexOfHero(const HeroStatSO* heroStatSO) const;

    // Shows or hides the backpack, the eraser and the backpack's frame together.
    void SetBackpackGridState(bool state);
    // The offer goes: its heroes are erased without an event.
    void ClearSummonedHeroes();
    // Erase effect, detached from the holder (the count drops at once), destroyed at frame end.
    void EraseHero(DraggableObject* hero);

    void OnHeroPlaced(DraggableObject* hero);
    void OnWaveStarted();
    // Stores the roster of the wave just finished, shows the backpack and makes a new offer.
    void OnWaveFinished();

private:
    void RestoreHeroes();
    // Rebuilds one record entry; false (with a warning) when it cannot be rebuilt faithfully.
    bool RestoreHero(const HeroInfo& info, size_t entry);
    // The cells of `positions` when every one maps to a cell of `grid`.
    static bool TryGetCells(const GridController* grid, std::span<const glm::vec3> positions,
                            std::vector<GridCell*>& cells);
    // Free cells laid out as a footprint of `size`, column by column.
    static bool FormsFreeFootprint(std::span<GridCell* const> cells, glm::ivec2 size);
    void WireStartWaveButtons();
};

}  // namespace game
