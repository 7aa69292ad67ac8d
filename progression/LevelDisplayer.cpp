// Current level caption.
#include "progression/LevelDisplayer.h"

#include "battle/LevelStatusManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace game {

// Fills the level caption once at start, from the level manager's current level. The number and
// name go into the text first, then the level's scene picks the background. A missing text is
// logged and the background is still set, while a missing manager, level or image ends the method.
void LevelDisplayer::OnStart() {
    LevelStatusManager* levels = LevelStatusManager::Instance();
    if (!levels) {
        engine::Log::Error("LevelDisplayer | The scene has no LevelStatusManager; the level is not shown");
        return;
    }
    const LevelInfo* level = levels->GetCurrentLevelInfo();
    if (!level) return;  // logged by the manager

    if (engine::Text* text = levelText.Get())
        text->SetText(std::to_string(levels->GetCurrentLevelNo()) + "-" + level->name);
    else
        engine::Log::Error("LevelDisplayer | " + gameObject().name() + " has no levelText");

    engine::Image* image = bg.Get();
    if (!image) {
        engine::Log::Error("LevelDisplayer | " + gameObject().name() + " has no bg");
        return;
    }
    // When no entry matches the scene, the loop runs out and the image keeps the sprite it had.
    for (const LevelBackground& entry : levelBG) {
        if (entry.levelSceneIndex != level->sceneBuildIndex) continue;
        image->SetSprite(entry.sprite);
        return;
    }
}

void LevelDisplayer::DeclareWiring(engine::Wiring& w) const {
    w.Required("bg", bg);
    w.Required("levelText", levelText);
    w.RequiredInScene<LevelStatusManager>();
}

}  // namespace game
