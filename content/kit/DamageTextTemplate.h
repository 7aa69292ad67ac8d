// The floating damage number's template: an interface rectangle with its pooled behaviour and a
// centred bold label, sized from the battle's feedback settings.
#pragma once

#include "content/database/BattleSettings.h"
#include "engine/Template.h"

namespace game {

// Copies go under a rectangle of a full-screen canvas (their pool's parent).
engine::Template MakeDamageTextTemplate(const DamageTextSettings& settings);

}  // namespace game
