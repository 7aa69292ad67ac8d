// Gives a scene object a stable textual identity (library surface; no game logic reads it yet).
#pragma once

#include <string>

#include "engine/Component.h"

namespace game {

class PersistentIdentifier : public engine::Behaviour {
public:
    enum class PrependType { None = 0, SceneName = 1, Custom = 2 };
    static constexpr int idLength = 10;
    static constexpr const char* validIdentifierChars = "abcdefghijklmnopqrstuvwxyz";

    bool lockIdentifier = false;
    PrependType prependType = PrependType::None;
    std::string identifier;
    std::string customPrefix;

    std::string GetIdentifier() const;
    bool IsIdentifierLocked() const { return lockIdentifier; }
    // An authoring-time operation: draws a fresh identifier unique among the loaded scenes. In the
    // running game, or when locked, it does nothing.
    void GenerateRandomIdentifier(bool authoring = false);
};

}  // namespace game
