// The levels' battle scene as a player meets it: a locked cell opened for gems through its
// padlock and the unlock popup, with fingers through the real camera.
#include <gtest/gtest.h>

#include "battle/ResumeDataManager.h"
#include "content/scenes/GameScenes.h"
#include "engine/backend/headless/TouchScript.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "heroes/BackpackManager.h"
#include "heroes/GridCell.h"
#include "heroes/GridCellLock.h"
#include "heroes/GridCellUnlockPopup.h"
#include "heroes/GridController.h"
#include "tests/autoplay/GameFixture.h"

using namespace game;
using gk::test::GameFixture;
using gk::test::GameInstance;

TEST_F(GameFixture, ALockedCellOpensForGemsThroughItsPadlock) {
    GameInstance game(db);
    GameInstance::SetBalance(ResourceType::Gem, 50);
    game.EnterBattle();
    GridController* battle = BackpackManager::Instance()->gameplayGrid.Get();
    ASSERT_NE(battle, nullptr);
    GridCell* locked = nullptr;
    for (const auto& [key, ref] : battle->cellDictionary)
        if (ref && ref->isLocked && (!locked || ref->lockIcon->GetUnlockCost() < locked->lockIcon->GetUnlockCost()))
            locked = ref.Get();
    ASSERT_NE(locked, nullptr) << "the content locks no battle cell";
    const int cost = locked->lockIcon->GetUnlockCost();

    engine::TouchScript fingers(game.h);
    const glm::vec3 padlock = locked->lockIcon->transform().position();
    fingers.Tap(glm::vec2(engine::Camera::main()->WorldToScreenPoint(padlock)));
    game.h.Step(40);
    GridCellUnlockPopup* popup = GridCellUnlockPopup::Instance();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isShown);
    ASSERT_TRUE(popup->gemButton->IsInteractable());
    fingers.Tap(engine::GetRectTransform(popup->gemButton->gameObject())->ScreenRect().center());
    game.h.Step(40);

    EXPECT_FALSE(locked->isLocked);
    EXPECT_FALSE(popup->isShown);
    EXPECT_EQ(GameInstance::Balance(ResourceType::Gem), 50 - cost);
    GridController::Data record;
    ASSERT_TRUE(ResumeDataManager::TryLoad(GridController::SAVE_NAME, record));
    EXPECT_EQ(record.unlockedCellPoses.size(), 1u);
    EXPECT_EQ(game.ErrorLogs(), "");
}
