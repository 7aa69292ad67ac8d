// Switching the level card's picture to the current level.
#include "progression/LevelCardPreview.h"

#include "battle/LevelStatusManager.h"
#include "engine/GameObject.h"

namespace game {

namespace {

// The index of the level the play button starts; -1 without a level manager or levels.
int CurrentLevelIndex() {
    const LevelStatusManager* levels = LevelStatusManager::Instance();
    if (!levels || levels->levelInfos.empty()) return -1;
    const LevelInfo* current = levels->GetCurrentLevelInfo();
    return current ? static_cast<int>(current - levels->levelInfos.data()) : -1;
}

}  // namespace

void LevelCardPreview::OnStart() { Show(CurrentLevelIndex()); }

void LevelCardPreview::OnUpdate() {
    const int current = CurrentLevelIndex();
    if (current != shown_) Show(current);
}

void LevelCardPreview::Show(int index) {
    for (size_t i = 0; i < levelPictures.size(); ++i)
        if (engine::GameObject* picture = levelPictures[i].Get()) picture->SetActive(static_cast<int>(i) == index);
    shown_ = index;
}

void LevelCardPreview::DeclareWiring(engine::Wiring& w) const {
    w.RequiredEach("levelPictures", levelPictures);
    w.RequiredInScene<LevelStatusManager>();
}

}  // namespace game
