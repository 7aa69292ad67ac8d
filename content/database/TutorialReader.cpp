// Reading tutorial.json.
#include "content/database/TutorialReader.h"

#include <string>

#include "content/database/BoardLayout.h"
#include "content/database/ContentDatabase.h"
#include "content/database/LevelsReader.h"
#include "content/kit/BattleBoard.h"
#include "content/scenes/GameScenes.h"
#include "heroes/GameplayTutorialManager.h"

namespace game {

namespace {
// One wave per step: placing, the special attack, merging.
constexpr size_t TUTORIAL_WAVES = GameplayTutorialManager::THIRD_WAVE + 1;
}  // namespace

// Runs every part even when an earlier one gave up, so one pass can report the mistakes of the
// whole file. The hero lookups need the hero records in the database already, and the name check
// in ReadLevel needs the levels of levels.json.
void TutorialReader::Read(ContentReader& r) {
    ReadLevel(r);
    ReadHeroes(r);
    ReadTexts(r);
    TutorialSettings& tutorial = db_.tutorial_;
    tutorial.specialAttackWaitSeconds = r.Float(r.root(), "", "specialAttackWaitSeconds", std::nullopt, 0.0f);
    tutorial.gridPoint = r.Vec3(r.root(), "", "gridPoint", std::nullopt);
}

// Builds the level and its spawner in locals and touches the database only after the name has
// passed its checks. A failed read therefore never leaves a spawner without its level.
void TutorialReader::ReadLevel(ContentReader& r) {
    const engine::JsonValue* entry = r.Object(r.root(), "", "level");
    if (!entry) return;
    // Borrows the reader of levels.json, so the tutorial's level, map and waves follow the same
    // format as the ordinary ones.
    LevelsReader levels(db_, read_);
    LevelInfo level = levels.ReadLevelBasics(r, *entry, "level");
    const std::string map = levels.ReadMapName(r, *entry, "level");
    auto spawner = std::make_unique<SpawnerSO>();
    spawner->name = level.name;
    r.ForEachObject(r.Array(*entry, "level", "waves", true, TUTORIAL_WAVES), "level.waves",
                    [&](const engine::JsonValue& w, const std::string& at) {
                        spawner->waves.push_back(levels.ReadWave(r, w, at));
                    });
    // The name is the key for the lookups and for the map table, so a nameless level is dropped.
    // This comes after the waves are read, which lets their errors be reported as well.
    if (level.name.empty()) return;
    // The level and its spawner share one name, so it must be free in both collections. On a clash
    // the database stays as it was and the local pointer frees the spawner.
    if (db_.FindLevel(level.name) || db_.FindSpawner(level.name)) {
        r.Error("level.name", "\"" + level.name + "\" is already the name of a level or spawner of levels.json");
        return;
    }
    level.sceneBuildIndex = TUTORIAL_SCENE;
    // Take the plain pointer before the move below, which leaves `spawner` null. The object itself
    // does not move, so the level's pointer stays valid while the database owns the spawner.
    level.spawner = spawner.get();
    db_.spawners_.push_back(std::move(spawner));
    // A new player's first battle: level 0, before every level of levels.json.
    db_.levelMaps_[level.name] = map;
    // Goes last because it moves from `level`, whose name the map table still needs. The insertion
    // shifts the others up by one: the level that was at index 0 is now at index 1.
    db_.levels_.insert(db_.levels_.begin(), std::move(level));
}

void TutorialReader::ReadHeroes(ContentReader& r) {
    TutorialSettings& tutorial = db_.tutorial_;
    // Returns null for a hero that cannot be found. One that is found but breaks a size rule is
    // reported and still returned, so both size rules are checked in one go.
    const auto readHero = [&](const char* field, bool needsSpecial) -> const HeroKind* {
        const std::string name = r.String(r.root(), "", field, std::nullopt);
        const HeroKind* kind = db_.FindHero(name);
        if (!kind) {
            // If heroes.json could not be read, every name would look unknown, so the follow-up
            // error is held back.
            if (read_.heroes && !name.empty()) r.Error(field, "unknown hero \"" + name + "\"");
            return nullptr;
        }
        const glm::ivec2 size = kind->stat.heroGridSize;
        // The steps spawn their hero on an otherwise empty backpack.
        if (size.x > BACKPACK_PLACEMENT.size.x || size.y > BACKPACK_PLACEMENT.size.y)
            r.Error(field, "\"" + name + "\" does not fit the backpack");
        // Only heroes larger than one cell have a special attack to fire.
        if (needsSpecial && size.x * size.y < 2)
            r.Error(field, "\"" + name + "\" covers one cell and has no special attack to teach");
        return kind;
    };
    tutorial.fireMageHero = readHero("fireMageHero", false);
    // This hero must cover at least two cells: 1 by 1 gives 1 and is reported, 1 by 2 gives 2 and
    // passes. The fire mage above may cover a single cell.
    tutorial.lightningMageHero = readHero("lightningMageHero", true);
}

void TutorialReader::ReadTexts(ContentReader& r) {
    const engine::JsonValue* texts = r.Object(r.root(), "", "texts");
    if (!texts) return;
    TutorialTexts& out = db_.tutorial_.texts;
    out.placeHero = r.String(*texts, "texts", "placeHero", std::nullopt);
    out.bigHeroes = r.String(*texts, "texts", "bigHeroes", std::nullopt);
    out.fireSpecial = r.String(*texts, "texts", "fireSpecial", std::nullopt);
    out.mergeHeroes = r.String(*texts, "texts", "mergeHeroes", std::nullopt);
}

}  // namespace game
