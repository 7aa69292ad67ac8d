// The menu's level card: the picture of the current level's map and the enemies it sends, switched
// when the current level changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/LevelCardPreview.h"
#include "tests/common/TestContent.h"
#include "tests/content/StoredLevelScenes.h"

using namespace game;

namespace {

constexpr double FRAME = 1.0 / 60.0;

struct LevelCard : gk::test::StoredLevelScenes {
    void OpenMenuOn(int level) { OpenOn(MENU_SCENE, level); }

    // The pictures that show, by name.
    std::vector<std::string> ShownPictures(const LevelCardPreview& preview) {
        std::vector<std::string> shown;
        for (const auto& picture : preview.levelPictures)
            if (picture->activeInHierarchy()) shown.push_back(picture->name());
        return shown;
    }

    // The enemy names on the card as a player reads them.
    std::vector<std::string> EnemyNames(const LevelCardPreview& preview) {
        std::vector<engine::Text*> texts;
        preview.gameObject().GetComponentsInChildren(texts);
        std::vector<std::string> names;
        for (const engine::Text* text : texts)
            if (text->gameObject().name().ends_with("Name")) names.push_back(text->text());
        return names;
    }
};

}  // namespace

TEST_F(LevelCard, ShowsTheCurrentLevelsMapAndEnemyKindsAndFollowsTheLevel) {
    const struct {
        int storedLevel;
        const char* picture;
        std::vector<std::string> enemies;
    } cases[] = {
        // Stored level 0 is the tutorial's; the menu's first real level is 1.
        {1, "LevelPicture2", {"Runner", "Shieldbearer"}},
        {2, "LevelPicture3", {"Runner", "Shieldbearer", "Brute"}},
        {4, "LevelPicture5", {"Runner", "Brute", "Shieldbearer", "Warlord (boss)"}},
        // Past the last level the last one is replayed.
        {40, "LevelPicture11", {"Runner", "Shieldbearer", "Brute", "Warlord (boss)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        OpenMenuOn(c.storedLevel);
        auto* preview = h.engine().FindObjectOfType<LevelCardPreview>();
        ASSERT_NE(preview, nullptr);
        ASSERT_EQ(preview->levelPictures.size(), db.levels().size());
        EXPECT_EQ(ShownPictures(*preview), std::vector<std::string>{c.picture});
        EXPECT_EQ(EnemyNames(*preview), c.enemies);
        // The picture draws the path: one strip per leg of the level's map.
        const size_t shown = static_cast<size_t>(preview->ShownLevel());
        std::vector<engine::Image*> images;
        preview->levelPictures[shown]->GetComponentsInChildren(images);
        const size_t legs = static_cast<size_t>(
            std::count_if(images.begin(), images.end(),
                          [](const engine::Image* i) { return i->gameObject().name().starts_with("Leg"); }));
        EXPECT_EQ(legs, db.LevelMap(&db.levels()[shown]).path.size() - 1);
        EXPECT_EQ(gk::test::ErrorLogs(h), "");
    }

    // A level won while the menu is open (the stored level moves on) switches the picture.
    OpenMenuOn(1);
    auto* preview = h.engine().FindObjectOfType<LevelCardPreview>();
    ASSERT_NE(preview, nullptr);
    LevelStatusManager::Instance()->data.currentLevel = 3;
    h.Step(1, FRAME);
    EXPECT_EQ(ShownPictures(*preview), std::vector<std::string>{"LevelPicture4"});
    EXPECT_EQ(EnemyNames(*preview), (std::vector<std::string>{"Runner", "Shieldbearer", "Warlord (boss)"}));
}
