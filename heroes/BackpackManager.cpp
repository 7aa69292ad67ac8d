// Hero roster: offers, summoning, erasing and the roster record.
#include "heroes/BackpackManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "battle/ResumeDataManager.h"
#include "battle/StartWaveButton.h"
#include "battle/WaveManager.h"
#include "engine/Scene.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "foundation/PoolingManager.h"
#include "heroes/DraggableObject.h"
#include "heroes/GridCell.h"
#include "heroes/GridController.h"
#include "heroes/HeroAttackController.h"
#include "heroes/HeroMergeController.h"
#include "heroes/HeroStatSO.h"
#include "progression/HeroCardSO.h"
#include "progression/HeroDatabaseSO.h"

namespace game {

namespace {

// Builds the list of hero types that can be summoned, rebuilds the heroes of a resumed battle, and
// offers random heroes between waves. An offered hero stays in summonedHeroes until it is placed
// on an attackable grid; offers still open when a wave starts are destroyed. Each finished wave
// writes the fighters into data and saves them before new offers are drawn. Records name hero
// types by their index in availableHeroes, so saving and restoring agree only while that list is
// built in the same order.
const glm::quat NO_ROTATION(1.0f, 0.0f, 0.0f, 0.0f);
// Every hero is created here, so its resting height is 1.
const glm::vec3 HERO_SPAWN_POSITION(0.0f, 1.0f, 0.0f);
// Cell centres are 2 units apart; anything within this of the expected centre is that cell.
constexpr float CELL_TOLERANCE = 0.25f;

void Warn(const std::string& message) { engine::Log::Warning("BackpackManager | " + message); }

int Area(glm::ivec2 size) { return size.x * size.y; }

}  // namespace

void BackpackManager::OnCreate() {
    MonoSingleton::OnCreate();
    if (IsStray()) return;

    availableHeroes.clear();
    if (!heroDatabaseSO) {
        Warn("No hero database: nothing can be summoned");
    } else {
        for (const HeroStatSO* hero : heroDatabaseSO->heroList)
            if (hero && hero->heroCardSO && hero->heroCardSO->GetUnlockState()) availableHeroes.push_back(hero);
        // With no unlocked hero at all, every hero of the database becomes available, so that
        // summoning still has something to draw from.
        if (availableHeroes.empty())
            for (const HeroStatSO* hero : heroDatabaseSO->heroList)
                if (hero) availableHeroes.push_back(hero);
    }
    // Appended after the others and only when absent, so a required hero is never listed twice and
    // the indices of the heroes already in the list do not shift.
    for (const HeroStatSO* hero : requiredHeroes)
        if (hero && IndexOfHero(hero) < 0) availableHeroes.push_back(hero);
    WireStartWaveButtons();
}

void BackpackManager::WireStartWaveButtons() {
    // The start-wave button asks for the count through a hook so that it needs no roster; the
    // roster fills it for every button of the scene that has none yet. Buttons run their first
    // check after every creation step, so they see it.
    std::vector<StartWaveButton*> buttons;
    gameObject().scene().ForEachObject([&](engine::GameObject& o) { o.GetComponents(buttons); });
    for (StartWaveButton* button : buttons) {
        if (button->activeHeroCount) continue;
        // The hook captures a Ref rather than the raw pointer: a button that outlives this roster
        // then reads a count of 0 instead of following a dangling pointer.
        engine::Ref<BackpackManager> self(this);
        button->activeHeroCount = [self] {
            const BackpackManager* roster = self.Get();
            return roster ? roster->GetActiveHeroCount() : 0;
        };
    }
}

void BackpackManager::OnStart() {
    if (IsStray()) return;
    // Resumed heroes come back before the first offer is drawn, because SummonHero only picks
    // cells that are still free. The other way round, an offer could sit on a stored hero's cells
    // and that hero would be skipped.
    RestoreHeroes();
    if (WaveManager* waves = WaveManager::Instance()) {
        waves->WaveStartedEvent.Subscribe<&BackpackManager::OnWaveStarted>(this);
        waves->WaveFinishedEvent.Subscribe<&BackpackManager::OnWaveFinished>(this);
    }
    if (summonHeroOnStart) SummonHero();
    ActiveHeroCountUpdatedEvent.Raise();
}

// ---------------------------------------------------------------------------------------------
// Restoring a resumed battle

void BackpackManager::RestoreHeroes() {
    Data stored;
    if (!ResumeDataManager::TryLoad(SAVE_NAME, stored)) return;
    // Entries stand alone: one that is refused is skipped with a message and the rest are still
    // tried. Entries placed earlier hold their cells, so a later entry naming one of them fails
    // the free-cell check.
    for (size_t i = 0; i < stored.heroes.size(); ++i) RestoreHero(stored.heroes[i], i);
}

// Finds one cell of this grid for each position, in the order given, which FormsFreeFootprint
// depends on. A single miss fails the whole lookup and leaves a partial list in `cells`, to be
// used only after a true result.
bool BackpackManager::TryGetCells(const GridController* grid, std::span<const glm::vec3> positions,
                                  std::vector<GridCell*>& cells) {
    cells.clear();
    if (!grid) return false;
    for (const glm::vec3& p : positions) {
        GridCell* cell = grid->GetGridCell(p);
        if (!cell) return false;
        cells.push_back(cell);
    }
    return true;
}

// Checks that the cells are free and laid out column by column from the first: i steps along +x, j
// along -z, and the cell sits at index i * size.y + j. For a 2 x 3 footprint whose first cell is
// at x 4, z 9, index 4 is i = 1, j = 1 and must lie at x 6, z 7.
bool BackpackManager::FormsFreeFootprint(std::span<GridCell* const> cells, glm::ivec2 size) {
    if (cells.empty() || static_cast<int>(cells.size()) != Area(size)) return false;
    const glm::vec3 first = cells[0]->transform().position();
    for (int i = 0; i < size.x; ++i) {
        for (int j = 0; j < size.y; ++j) {
            const GridCell* cell = cells[static_cast<size_t>(i * size.y + j)];
            if (!cell->IsAvailable()) return false;
            const glm::vec3 p = cell->transform().position();
            const glm::vec2 expected(first.x + GridController::GRID_CELL_SCALE * static_cast<float>(i),
                                     first.z - GridController::GRID_CELL_SCALE * static_cast<float>(j));
            // Also refuses the same cell named twice.
            if (std::abs(p.x - expected.x) > CELL_TOLERANCE || std::abs(p.z - expected.y) > CELL_TOLERANCE) return false;
        }
    }
    return true;
}

// Rebuilds one stored hero from two indices: baseHeroIndex picks the body to instantiate,
// heroStatIndex the type it has been merged into. The index, template, footprint and cell checks
// come before Instantiate, so an entry refused by them has created nothing.
bool BackpackManager::RestoreHero(const HeroInfo& info, size_t entry) {
    const std::string what = "Resumed hero " + std::to_string(entry);
    const int heroCount = static_cast<int>(availableHeroes.size());
    if (info.baseHeroIndex < 0 || info.baseHeroIndex >= heroCount) {
        Warn(what + " names hero " + std::to_string(info.baseHeroIndex) + " of " + std::to_string(heroCount) +
             " available; skipped");
        return false;
    }
    const HeroStatSO* base = availableHeroes[static_cast<size_t>(info.baseHeroIndex)];
    const glm::ivec2 footprint = base->GetHeroGridSize();
    if (!base->heroTemplate) {
        Warn(what + ": hero '" + base->name + "' has no heroTemplate; skipped");
        return false;
    }
    // Both sides are tested for being positive before the area is compared, since two negative
    // sides multiply to a positive area: -1 x -2 would otherwise accept two cells.
    if (footprint.x <= 0 || footprint.y <= 0 || static_cast<int>(info.cellPoses.size()) != Area(footprint)) {
        Warn(what + " has " + std::to_string(info.cellPoses.size()) + " cells for a footprint of " +
             std::to_string(footprint.x) + " x " + std::to_string(footprint.y) + "; skipped");
        return false;
    }

    // A fighter moved back to the backpack is stored as active with backpack cells: whichever grid
    // holds all its cells is the one it stood on.
    GridController* named = info.isActive ? gameplayGrid.Get() : backpackGrid.Get();
    GridController* other = info.isActive ? backpackGrid.Get() : gameplayGrid.Get();
    std::vector<GridCell*> cells;
    // The second lookup starts from a cleared list, so cells found on the first grid before a miss
    // are not mixed with those of the other.
    if (!TryGetCells(named, info.cellPoses, cells) && !TryGetCells(other, info.cellPoses, cells)) {
        Warn(what + " stands on positions that are not cells of one grid; skipped");
        return false;
    }
    if (!FormsFreeFootprint(cells, footprint)) {
        Warn(what + "'s cells are taken, locked or not laid out as its footprint; skipped");
        return false;
    }

    engine::GameObject& object = engine::Instantiate(*base->heroTemplate, HERO_SPAWN_POSITION, NO_ROTATION, heroHolder.Get());
    DraggableObject* hero = object.GetComponent<DraggableObject>();
    // The cells were checked against the stat record's footprint, so the instantiated body must
    // have the same gridSize before it is placed on them.
    if (!hero || hero->gridSize != footprint) {
        engine::Log::Error("BackpackManager | The heroTemplate of '" + base->name +
                           "' has no DraggableObject of its footprint; resumed hero " + std::to_string(entry) +
                           " skipped");
        // Detached before the destruction because GetActiveHeroCount counts the holder's children;
        // a body still waiting to be destroyed would otherwise be counted as a hero.
        object.transform().SetParent(nullptr);
        engine::Destroy(&object);
        return false;
    }
    hero->PlaceObject(cells);

    // Placing on the battle grid started the fight already; a fighter found on the backpack is
    // started here, the way its first placement on the battle grid did.
    HeroAttackController* attack = object.GetComponent<HeroAttackController>();
    if (info.isActive && attack && !attack->enabled()) {
        // Unsubscribed because the two calls below do the starting; a later placement then does
        // not run OnObjectPlaced for a fighter that is already going.
        hero->ObjectPlacedEvent.Unsubscribe<&HeroAttackController::OnObjectPlaced>(attack);
        attack->SetEnabled(true);
        attack->SetUpSpecialAttack();
    }

    HeroMergeController* merge = hero->GetMergeController();
    // A stored level outside 0 to MAX_MERGE_LEVEL is pulled to the nearer end, so a bad record
    // cannot ask for a level that does not exist.
    const int level = std::clamp(info.mergeLevel, 0, HeroMergeController::MAX_MERGE_LEVEL);
    if (merge && level != merge->mergeLevel) {
        // An unknown type keeps the body's own.
        const bool knownType = info.heroStatIndex >= 0 && info.heroStatIndex < heroCount;
        merge->SetMergeLevel(level, knownType ? availableHeroes[static_cast<size_t>(info.heroStatIndex)] : base);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Offers

void BackpackManager::SummonHero() {
    // The previous offer goes first, even when nothing new can be summoned, so a repeated call
    // replaces the offer instead of adding to it.
    ClearSummonedHeroes();
    if (availableHeroes.empty() || heroSummonCount <= 0) return;
    GridController* grid = backpackGrid.Get();
    if (!grid) {
        engine::Log::Error("BackpackManager | No backpackGrid: nothing is summoned");
        return;
    }

    std::vector<GridCell*> cells;
    for (int slot = 0; slot < heroSummonCount; ++slot) {
        const bool lastSlot = slot == heroSummonCount - 1;
        // Every slot draws from the full list again, so the same hero can be offered in more than
        // one slot. The copy is what the draw below shrinks.
        summonableHeroes = availableHeroes;
        const HeroStatSO* accepted = nullptr;
        while (!summonableHeroes.empty()) {
            // The upper bound has to be exclusive, as the result is used directly as an index.
            const int index = engine::Random::Range(0, static_cast<int>(summonableHeroes.size()));
            const HeroStatSO* candidate = summonableHeroes[static_cast<size_t>(index)];
            // With 4 free cells and three slots, a 2 x 2 hero is refused in the first two slots
            // because its area equals the free count, but accepted in the last.
            const glm::ivec2 size = candidate->GetHeroGridSize();
            // A hero that would fill the backpack exactly leaves no room for the slots after it.
            if (candidate->heroTemplate && grid->TryGetEmptyGridCells(size, cells) &&
                (lastSlot || grid->GetAvailableCellCount() != Area(size))) {
                accepted = candidate;
                // Stopping right here keeps `cells` as this candidate's cells; another
                // TryGetEmptyGridCells call could overwrite them before PlaceObject uses them.
                break;
            }
            // A refused candidate leaves this slot's draw, so each one is tried at most once and
            // the loop ends even when nothing fits.
            summonableHeroes.erase(summonableHeroes.begin() + index);
        }
        // The slot stays empty but the later ones are still tried: the last slot also accepts a
        // hero that fills the backpack exactly, so it can succeed where this one failed.
        if (!accepted) continue;

        engine::GameObject& object = engine::Instantiate(*accepted->heroTemplate, HERO_SPAWN_POSITION, NO_ROTATION, heroHolder.Get());
        DraggableObject* hero = object.GetComponent<DraggableObject>();
        if (!hero) {
            engine::Log::Error("BackpackManager | The heroTemplate of '" + accepted->name + "' has no DraggableObject");
            object.transform().SetParent(nullptr);
            engine::Destroy(&object);
            continue;
        }
        hero->PlaceObject(cells);
        summonedHeroes.emplace_back(hero);
        // After placing, so that the summon itself is not taken for the player's placement.
        hero->ObjectPlacedEvent.Subscribe<&BackpackManager::OnHeroPlaced>(this);
    }
    summonableHeroes.clear();
}

void BackpackManager::OnHeroPlaced(DraggableObject* hero) {
    const GridController* grid = hero ? hero->GetPlacedGrid() : nullptr;
    // A move within a grid that is not attackable leaves the hero on offer and still subscribed,
    // so it can be placed for real later.
    if (!grid || !grid->attackableGrid) return;
    hero->ObjectPlacedEvent.Unsubscribe<&BackpackManager::OnHeroPlaced>(this);
    std::erase(summonedHeroes, engine::Ref<DraggableObject>(hero));
    ActiveHeroCountUpdatedEvent.Raise();
}

void BackpackManager::ClearSummonedHeroes() {
    // Swapped out first: erasing runs other code, which must not see a list being walked.
    std::vector<engine::Ref<DraggableObject>> offer;
    offer.swap(summonedHeroes);
    for (const engine::Ref<DraggableObject>& ref : offer) {
        DraggableObject* hero = ref.Get();
        // The reference may be empty, or the hero already on its way out through RemoveHero;
        // erasing it again would request a second effect.
        if (!hero || hero->gameObject().IsDestroyPending()) continue;
        hero->ObjectPlacedEvent.Unsubscribe<&BackpackManager::OnHeroPlaced>(this);
        hero->RemoveObject();
        EraseHero(hero);
    }
}

// Removes one hero, offered or not. A repeated call in the same frame stops at the pending check,
// so the effect and the count event are not doubled.
void BackpackManager::RemoveHero(DraggableObject* hero) {
    if (!hero || hero->gameObject().IsDestroyPending()) return;
    hero->SetEnabled(false);
    const auto it = std::find(summonedHeroes.begin(), summonedHeroes.end(), engine::Ref<DraggableObject>(hero));
    if (it != summonedHeroes.end()) {
        // An offered hero leaves the list before EraseHero detaches it, so no entry for a
        // destroyed hero stays behind.
        hero->ObjectPlacedEvent.Unsubscribe<&BackpackManager::OnHeroPlaced>(this);
        summonedHeroes.erase(it);
    }
    EraseHero(hero);
    ActiveHeroCountUpdatedEvent.Raise();
}

void BackpackManager::EraseHero(DraggableObject* hero) {
    if (!hero) return;
    // The effect is requested while the hero still stands in place, since its position is read
    // from the transform.
    if (eraseFX) eraseFX->Request<StandardPoolable>(hero->transform().position(), NO_ROTATION);
    hero->transform().SetParent(nullptr);
    engine::Destroy(&hero->gameObject());
}

const HeroStatSO* BackpackManager::GetRandomHeroStatSO() const {
    if (availableHeroes.empty()) return nullptr;
    return availableHeroes[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(availableHeroes.size())))];
}

// Counts the holder's children that are not on offer, so heroes resting in the backpack after an
// earlier placement count too. Offers are subtracted only while they are children of the holder:
// with 5 children and 3 offers, one of them under another parent, the result is 5 - 2 = 3.
int BackpackManager::GetActiveHeroCount() const {
    const engine::Transform* holder = heroHolder.Get();
    if (!holder) return 0;
    int offered = 0;
    for (const engine::Ref<DraggableObject>& ref : summonedHeroes)
        if (const DraggableObject* hero = ref.Get(); hero && hero->transform().parent() == holder) ++offered;
    return std::max(holder->childCount() - offered, 0);
}

// Gives the index that saved records use, or -1 for null and for a type that is not available.
// Callers must test for -1 before indexing.
int BackpackManager::IndexOfHero(const HeroStatSO* heroStatSO) const {
    if (!heroStatSO) return -1;
    const auto it = std::find(availableHeroes.begin(), availableHeroes.end(), heroStatSO);
    return it == availableHeroes.end() ? -1 : static_cast<int>(it - availableHeroes.begin());
}

void BackpackManager::SetBackpackGridState(bool state) {
    if (GridController* grid = backpackGrid.Get()) grid->gameObject().SetActive(state);
    if (GridController* grid = eraserGrid.Get()) grid->gameObject().SetActive(state);
    if (engine::GameObject* corners = backpackGridCorners.Get()) corners->SetActive(state);
}

// ---------------------------------------------------------------------------------------------
// Waves

void BackpackManager::OnWaveStarted() {
    // Moving an offered hero about inside the backpack does not keep it: unless it reached an
    // attackable grid, it is destroyed here. No count event is needed, as offers are not part of
    // the count.
    ClearSummonedHeroes();
    SetBackpackGridState(false);
}

void BackpackManager::OnWaveFinished() {
    // The record is rebuilt from the heroes standing now, so one erased or merged away since the
    // last wave does not linger in it.
    data.heroes.clear();
    if (engine::Transform* holder = heroHolder.Get()) {
        std::vector<HeroAttackController*> fighters;
        holder->gameObject().GetComponentsInChildren(fighters, false);
        for (const HeroAttackController* attack : fighters) {
            const DraggableObject* hero = attack->GetDraggable();
            if (!hero) continue;
            HeroInfo info;
            // The enabled state tells a started fighter from one that has never fought;
            // RestoreHero uses it to choose which grid to search first and whether to start the
            // attack.
            info.isActive = attack->enabled();
            info.heroStatIndex = IndexOfHero(attack->statSO);
            const HeroMergeController* merge = attack->GetMergeController();
            info.mergeLevel = merge ? merge->mergeLevel : 0;
            // The body to rebuild: the current type's own when it has the hero's footprint, else
            // the first available hero of that footprint. A type that is not available (-1) is
            // never used as a body.
            const glm::ivec2 footprint = hero->gridSize;
            if (info.heroStatIndex >= 0 && attack->statSO->GetHeroGridSize() == footprint) {
                // A hero with a 2 x 1 footprint whose current type is 1 x 1 fails this test and
                // gets the first available 2 x 1 hero as its body, while heroStatIndex still names
                // the 1 x 1 type.
                info.baseHeroIndex = info.heroStatIndex;
            } else {
                const auto match = std::find_if(availableHeroes.begin(), availableHeroes.end(),
                                                [&](const HeroStatSO* s) { return s->GetHeroGridSize() == footprint; });
                // Index 0 stands in when no available hero has this footprint. RestoreHero then
                // skips the entry, because the stored cells do not match hero 0's footprint in
                // number or layout.
                info.baseHeroIndex = match == availableHeroes.end() ? 0 : static_cast<int>(match - availableHeroes.begin());
            }
            // The order of the placed cells is kept, since restoring checks the layout by index
            // and passes the cells to PlaceObject in the same order.
            for (const engine::Ref<GridCell>& ref : hero->GetPlacedGridCells())
                if (const GridCell* cell = ref.Get()) info.cellPoses.push_back(cell->transform().position());
            data.heroes.push_back(std::move(info));
        }
    }
    // Saved before the new offer is drawn, so heroes the player has not taken are not stored as
    // part of the roster.
    ResumeDataManager::Save(SAVE_NAME, data);
    // The backpack is shown again before SummonHero, so the new heroes are placed on a grid that
    // is active.
    SetBackpackGridState(true);
    if (summonHeroOnStart) SummonHero();
}

}  // namespace game
