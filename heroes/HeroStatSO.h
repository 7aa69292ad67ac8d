// Content record of one hero type: its damage, fire rate, bullet, targeting rule, the bonuses that
// footprint, card level and merge level give, and its special attack.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/Template.h"
#include "foundation/PoolRecipe.h"

namespace engine {
class AnimatorController;
}

namespace game {

class HeroCardSO;

// How a hero picks a new target among the enemies on the paths. Values are stored in content.
enum class TargetingType : int {
    Foremost = 0,   // furthest along its path
    HighestHp = 1,
    Random = 2,
};

class HeroStatSO {
public:
    std::string name;             // identity in content and logs
    float baseDamage = 0;         // per bullet at card level 1, footprint 1 x 1, merge level 0
    float fireRate = 1;           // shots per second at merge level 0
    float bulletSpeed = 10;       // world units per second
    TargetingType targetingType = TargetingType::Foremost;
    float levelDamageMultiplier = 1;    // growth of damage per card level
    float sizeDamageBonus = 0;          // per footprint cell beyond the first
    float mergeLevelDamageBonus = 0;    // per merge level
    float mergeLevelFireRateBonus = 0;  // per merge level
    float specialAttackDamageRate = 1;  // special damage as a multiple of the hero's damage
    float specialAttackCooldown = 10;   // seconds, for a footprint of one cell
    float sizeSpecialCooldownReduction = 0;  // fraction (0..1) removed per footprint cell beyond the first
    const engine::Template* specialAttackTemplate = nullptr;  // root carries a HeroSpecialAttack; may be none
    glm::vec4 bulletColor{1.0f};  // bullets and special-attack damage numbers
    glm::vec4 heroColor{1.0f};    // the hero's own colour, repeated on its special-attack button
    std::string symbolSprite;     // the symbol that marks the hero type, repeated on its button
    std::shared_ptr<const engine::AnimatorController> animator;
    HeroCardSO* heroCardSO = nullptr;  // card level comes from here; none counts as level 1
    const engine::Template* heroTemplate = nullptr;  // root with a DraggableObject
    // Footprint of `heroTemplate`'s DraggableObject. Templates are factories, so the footprint
    // cannot be read without building one; content fills this when it makes the template and
    // checks that the two agree.
    glm::ivec2 heroGridSize{1, 1};
    PoolRecipe bulletRecipe;  // pool of this type's HeroBullet
    std::string damagePreview;           // read-only previews for content editing
    std::string specialCooldownPreview;

    // Damage per bullet: card level, footprint and merge level applied.
    float GetDamage(glm::ivec2 gridSize, int mergeLevel) const;
    // Damage at the template's own footprint and merge level 0 (hero cards, upgrade screens).
    float GetDamage() const;
    float GetSpecialAttackDamage(glm::ivec2 gridSize, int mergeLevel) const;
    // Seconds between shots. A non-positive shot rate never fires: +infinity.
    float GetAttackCooldown(int mergeLevel) const;
    float GetSpecialAttackCooldown(glm::ivec2 gridSize) const;
    // Number of cells of the template's footprint.
    int GetGridSize() const { return heroGridSize.x * heroGridSize.y; }
    glm::ivec2 GetHeroGridSize() const { return heroGridSize; }

    // Card level used by GetDamage: the card's stored level, at least 1.
    int GetCardLevel() const;
    // Refreshes the two preview strings from the current numbers.
    void UpdatePreviews();

    // Card levels beyond this are not counted: real progress never gets near it, and a corrupt
    // stored level (up to 2^31) must not make every hero creation loop for seconds.
    static constexpr int MAX_COUNTED_CARD_LEVEL = 100000;

    // The base damage grown through card levels 1..level. Stops once the value is no longer
    // finite (it stays so) and at MAX_COUNTED_CARD_LEVEL.
    static float LevelDamage(float baseDamage, float levelDamageMultiplier, int level);
    // Shortest decimal text that reads back as `value` ("53.2", "2"), independent of the locale.
    static std::string DecimalText(float value);
};

}  // namespace game
