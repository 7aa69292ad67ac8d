// Reads enemies.json: the enemies' death effect and every enemy kind with its template and pool.
#pragma once

#include "battle/EnemyTemplates.h"
#include "content/database/ContentReader.h"

namespace game {

class ContentDatabase;

class EnemiesReader {
public:
    // `currenciesListed`: whether currencies.json could be read (drops name its currencies).
    EnemiesReader(ContentDatabase& db, bool currenciesListed) : db_(db), currenciesListed_(currenciesListed) {}
    void Read(ContentReader& r);

private:
    void ReadEnemy(ContentReader& r, const engine::JsonValue& entry, const std::string& at);
    void ReadHealthBar(ContentReader& r, const engine::JsonValue& bar);

    ContentDatabase& db_;
    bool currenciesListed_;
    float modelScale_ = 1.0f;  // shared by every kind
    EnemyHealthBarLook healthBar_;
    WorldLabelLook bossNameLabel_;
};

}  // namespace game
