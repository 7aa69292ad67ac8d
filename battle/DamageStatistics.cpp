// Damage statistics of the battle.
#include "battle/DamageStatistics.h"

#include <algorithm>

#include "battle/WaveManager.h"
#include "engine/Log.h"

namespace game {

// Keeps two views of the same hits: rows per hero, and sums per hero type and merge level. A hero
// registers for a row, passes its source along with each hit to Record, and releases the row at
// the end. Slot and generation together identify a row's holder, so a source that outlives its
// hero cannot touch the next one's numbers. The revision counter tells readers that something
// changed.
double DamageStatistics::TypeRow::Total() const {
    double sum = 0;
    for (double d : byMergeLevel) sum += d;
    return sum;
}

void DamageStatistics::OnCreate() { MonoSingleton::OnCreate(); }

void DamageStatistics::OnStart() {
    // The flag prevents a second subscription, which would handle each wave start twice, and tells
    // OnDestroy whether there is anything to undo.
    if (IsStray() || subscribed) return;
    if (WaveManager* waves = WaveManager::Instance()) {
        waves->WaveStartedEvent.Subscribe<&DamageStatistics::OnWaveStarted>(this);
        subscribed = true;
    }
}

void DamageStatistics::OnDestroy() {
    if (!subscribed) return;
    if (WaveManager* waves = WaveManager::Instance()) waves->WaveStartedEvent.Unsubscribe<&DamageStatistics::OnWaveStarted>(this);
    subscribed = false;
}

DamageSource DamageStatistics::RegisterHero() {
    int slot = -1;
    // Unused rows go first, so freed heroes keep their numbers until all 96 rows have been handed
    // out. After that the freed row with the least level damage is taken: of two holding 40 and
    // 15, the one with 15. Live rows are never taken.
    if (heroCount < MAX_HEROES) {
        slot = heroCount++;
    } else {
        // Room is made from the freed row that matters least to the level's numbers.
        for (int i = 0; i < heroCount; ++i)
            if (!heroes[i].live && (slot < 0 || heroes[i].levelDamage < heroes[slot].levelDamage)) slot = i;
    }
    if (slot < 0) {
        if (!reportedFull) {
            engine::Log::Warning("DamageStatistics | More than " + std::to_string(MAX_HEROES) +
                                 " heroes at once; the newest count only for their type");
            reportedFull = true;
        }
        return DamageSource{};
    }
    HeroRow& row = heroes[static_cast<size_t>(slot)];
    // Must come before the row is cleared, or the old hero's level damage would vanish from the
    // sum that matches totalDamage. A row never used adds 0.
    retiredDamage += row.levelDamage;
    // The first holder gets generation 0 and each reuse adds one, which makes sources of earlier
    // holders stale.
    const uint16_t generation = static_cast<uint16_t>(row.generation + (row.used ? 1 : 0));
    row = HeroRow{};
    row.generation = generation;
    row.live = true;
    row.used = true;
    DamageSource source;
    source.heroSlot = static_cast<int16_t>(slot);
    source.generation = generation;
    return source;
}

void DamageStatistics::ReleaseHero(const DamageSource& source) {
    if (source.heroSlot < 0 || source.heroSlot >= heroCount) return;
    HeroRow& row = heroes[static_cast<size_t>(source.heroSlot)];
    // A late release from an earlier holder must not free the row under its current hero.
    if (row.generation == source.generation) row.live = false;
}

void DamageStatistics::UpdateHero(const DamageSource& source) {
    if (source.heroSlot < 0 || source.heroSlot >= heroCount) return;
    HeroRow& row = heroes[static_cast<size_t>(source.heroSlot)];
    if (row.generation != source.generation) return;
    // Only the labels change: the row keeps the damage dealt before a merge, while the type table
    // leaves that damage under the old type and level.
    row.heroType = source.heroType;
    row.mergeLevel = source.mergeLevel;
}

DamageStatistics::TypeRow* DamageStatistics::FindType(const HeroStatSO* type) {
    for (int i = 0; i < typeCount; ++i)
        if (types[static_cast<size_t>(i)].heroType == type) return &types[static_cast<size_t>(i)];
    if (typeCount >= MAX_TYPES) return nullptr;
    TypeRow& row = types[static_cast<size_t>(typeCount++)];
    row.heroType = type;
    return &row;
}

void DamageStatistics::Record(const DamageSource& source, float amount) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative
    // amounts; one NaN would spoil every sum it reached.
    if (!source.IsHero() || !(amount > 0)) return;
    const double d = amount;
    totalDamage += d;
    ++revision;
    // With the type table full the hit is missing from the type sums but still counts in the total
    // and in the hero's row.
    if (TypeRow* type = FindType(source.heroType))
        type->byMergeLevel[static_cast<size_t>(std::clamp<int>(source.mergeLevel, 0, MERGE_LEVELS - 1))] += d;
    HeroRow* row = source.heroSlot >= 0 && source.heroSlot < heroCount ? &heroes[static_cast<size_t>(source.heroSlot)]
                                                                        : nullptr;
    // A projectile still flying after its hero's row went to another hero counts as retired.
    if (!row || row->generation != source.generation) {
        retiredDamage += d;
        return;
    }
    row->waveDamage += d;
    row->levelDamage += d;
}

void DamageStatistics::OnWaveStarted() {
    for (int i = 0; i < heroCount; ++i) heroes[static_cast<size_t>(i)].waveDamage = 0;
    // Clearing counts as a change too, so a view drops the last wave's numbers before the first
    // new hit.
    ++revision;
}

// Keeps `out` sorted while scanning the rows. With room for two and wave damages 5, 9, 7: row 0
// enters, row 1 pushes it down, row 2 replaces it, leaving rows 1 and 2. Equal damage keeps the
// lower row first, and an empty span returns 0.
int DamageStatistics::TopWaveHeroes(std::span<int> out) const {
    int count = 0;
    for (int i = 0; i < heroCount; ++i) {
        const double d = heroes[static_cast<size_t>(i)].waveDamage;
        if (!(d > 0)) continue;
        // Insertion into the short sorted list: the panel asks for a handful.
        int at = count < static_cast<int>(out.size()) ? count : static_cast<int>(out.size());
        while (at > 0 && heroes[static_cast<size_t>(out[static_cast<size_t>(at - 1)])].waveDamage < d) --at;
        if (at >= static_cast<int>(out.size())) continue;
        // When the list is full the shift starts at its last place, so the smallest entry drops
        // off instead of being written past the end.
        const int last = std::min(count, static_cast<int>(out.size()) - 1);
        for (int j = last; j > at; --j) out[static_cast<size_t>(j)] = out[static_cast<size_t>(j - 1)];
        out[static_cast<size_t>(at)] = i;
        count = std::min(count + 1, static_cast<int>(out.size()));
    }
    return count;
}

}  // namespace game
