// The battle's pooled one-shot effects and the merge label: templates and pool recipes shared
// by every battle (a recipe's address keys its pool).
#pragma once

#include "foundation/PoolRecipe.h"

namespace game {

// Sparks where an enemy is hit.
const PoolRecipe& HitFXRecipe();
// A puff where the eraser removes a hero.
const PoolRecipe& EraseFXRecipe();
// The label that rises from a merged hero; its pool belongs under a full-screen interface rectangle.
const PoolRecipe& MergeTextRecipe();

}  // namespace game
