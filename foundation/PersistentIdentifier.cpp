// Stable identifiers for scene objects.
#include "foundation/PersistentIdentifier.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/Engine.h"
#include "engine/Random.h"

namespace game {

// Forms a component's identity from its stored identifier and an optional prefix, and draws random
// identifiers for authoring. A draw is compared in its full prefixed form, so equal letters under
// different prefixes do not clash.
std::string PersistentIdentifier::GetIdentifier() const {
    switch (prependType) {
        case PrependType::Custom: return customPrefix + "_" + identifier;
        case PrependType::SceneName: return engine::Engine::Current().activeScene().name() + "_" + identifier;
        case PrependType::None: break;
    }
    return identifier;
}

void PersistentIdentifier::GenerateRandomIdentifier(bool authoring) {
    if (!authoring || lockIdentifier) return;
    std::vector<PersistentIdentifier*> all;
    engine::Engine::Current().FindObjectsOfType(all, true);
    std::vector<std::string> taken;
    // The list includes this component's own current identity, so a redraw cannot end with the
    // same one.
    for (PersistentIdentifier* p : all) taken.push_back(p->GetIdentifier());
    const int alphabet = static_cast<int>(std::strlen(validIdentifierChars));
    // Repeats the whole draw until the result is not taken.
    do {
        identifier.assign(idLength, 'a');
        for (char& c : identifier) c = validIdentifierChars[engine::Random::Range(0, alphabet)];
    } while (std::find(taken.begin(), taken.end(), GetIdentifier()) != taken.end());
}

}  // namespace game
