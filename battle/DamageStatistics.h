// The battle's damage statistics: every hero's damage in the current wave and in the level, and the
// level's damage per hero type and merge level, added up at the damage point in fixed-size tables.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "battle/DamageSource.h"
#include "foundation/MonoSingleton.h"

namespace game {

class HeroStatSO;

// One per battle scene. A hero takes a row when it starts fighting and frees it when destroyed; a
// freed row keeps its numbers until a new hero needs the room (its level damage then moves into
// `retiredDamage`, so the rows and that sum always add up to `totalDamage`). Recording a hit is a
// few additions; nothing here runs per frame.
class DamageStatistics : public MonoSingleton<DamageStatistics> {
public:
    static constexpr int MAX_HEROES = 96;
    static constexpr int MAX_TYPES = 32;
    static constexpr int MERGE_LEVELS = 4;  // 0..HeroMergeController::MAX_MERGE_LEVEL

    struct HeroRow {
        const HeroStatSO* heroType = nullptr;  // the hero's current type
        int mergeLevel = 0;
        uint16_t generation = 0;
        bool live = false;    // its hero still exists
        bool used = false;    // ever held a hero
        double waveDamage = 0;
        double levelDamage = 0;
    };
    struct TypeRow {
        const HeroStatSO* heroType = nullptr;
        std::array<double, MERGE_LEVELS> byMergeLevel{};
        double Total() const;
    };

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    // A row for a hero that starts fighting; the returned source has no type yet (the hero sets
    // it with every change). Without a free row the source is typed but row-less: its damage still
    // counts for the type and the level, under `retiredDamage`.
    DamageSource RegisterHero();
    // The hero of `source` is gone: its row may be reused once no free one is left.
    void ReleaseHero(const DamageSource& source);
    // The hero's type or merge level changed (a merge).
    void UpdateHero(const DamageSource& source);

    // Adds `amount` (health actually taken from an enemy) to the source's hero, type and the level.
    // Hits without a hero are not counted.
    void Record(const DamageSource& source, float amount);
    // Record on the scene's statistics, when there is one.
    static void RecordIfPresent(const DamageSource& source, float amount) {
        if (DamageStatistics* stats = Instance()) stats->Record(source, amount);
    }

    // Starts the wave's numbers from zero (WaveStartedEvent).
    void OnWaveStarted();

    std::span<const HeroRow> Heroes() const { return {heroes.data(), static_cast<size_t>(heroCount)}; }
    std::span<const TypeRow> Types() const { return {types.data(), static_cast<size_t>(typeCount)}; }
    // Writes up to `out.size()` row indices of the heroes with the most damage in the current wave,
    // most first, skipping rows without any; returns how many.
    int TopWaveHeroes(std::span<int> out) const;
    double TotalDamage() const { return totalDamage; }
    double RetiredDamage() const { return retiredDamage; }
    // Grows with every recorded hit: a view redraws only when it changed.
    uint64_t Revision() const { return revision; }

private:
    TypeRow* FindType(const HeroStatSO* type);

    std::array<HeroRow, MAX_HEROES> heroes{};
    std::array<TypeRow, MAX_TYPES> types{};
    int heroCount = 0;  // rows handed out so far (the rest were never used)
    int typeCount = 0;
    double totalDamage = 0;
    double retiredDamage = 0;  // level damage of rows since reused, and of heroes that found no row
    uint64_t revision = 0;
    bool subscribed = false;
    bool reportedFull = false;
};

}  // namespace game
