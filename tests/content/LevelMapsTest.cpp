// Every level's map as the battle scene builds it: the enemies' way keeps clear of the hero
// board's cells, ends at the castle and stays in the camera's sight below the counters, the scenery
// stands off the path, and the levels do not all share one layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "battle/EnemyPathManager.h"
#include "battle/PlayerCastle.h"
#include "content/database/BoardLayout.h"
#include "content/database/ContentDatabase.h"
#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "heroes/GridCell.h"
#include "tests/common/TestContent.h"
#include "tests/content/StoredLevelScenes.h"

using namespace game;

namespace {

constexpr float SAMPLE_STEP = 0.05f;
// The top fifth of the screen holds the counters, the castle's hearts and the wave label.
constexpr float HUD_TOP = 0.8f;

// Distance from p to the nearest point of the ground square centred at `centre`.
float DistanceToSquare(glm::vec2 p, glm::vec2 centre, float side) {
    const glm::vec2 outside = glm::max(glm::abs(p - centre) - glm::vec2(side * 0.5f), glm::vec2(0.0f));
    return glm::length(outside);
}

// Points every SAMPLE_STEP along the path's centre line, on the ground (x, z).
std::vector<glm::vec2> Samples(const std::vector<glm::vec3>& path) {
    std::vector<glm::vec2> out;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const glm::vec2 a(path[i].x, path[i].z), b(path[i + 1].x, path[i + 1].z);
        const int steps = static_cast<int>(glm::length(b - a) / SAMPLE_STEP) + 1;
        for (int s = 0; s <= steps; ++s) out.push_back(glm::mix(a, b, static_cast<float>(s) / static_cast<float>(steps)));
    }
    return out;
}

struct LevelMaps : gk::test::StoredLevelScenes {
    // The battle scene as the level button starts the stored level.
    void PlayLevel(int index) { OpenOn(BATTLE_SCENE, index); }

    std::vector<glm::vec3> BuiltPath() {
        EnemyPathManager* path = EnemyPathManager::Instance();
        return path ? path->pathPoses : std::vector<glm::vec3>{};
    }
};

}  // namespace

TEST_F(LevelMaps, EveryLevelsPathKeepsOffTheCellsReachesTheCastleAndStaysInSight) {
    for (size_t level = 0; level < db.levels().size(); ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1) + " on " + db.LevelMap(&db.levels()[level]).name);
        PlayLevel(static_cast<int>(level));
        const std::vector<glm::vec3> path = BuiltPath();
        ASSERT_GE(path.size(), 2u);
        EXPECT_EQ(path, db.LevelMap(&db.levels()[level]).path) << "the enemies walk the level's own map";
        ASSERT_NE(PlayerCastle::Instance(), nullptr);
        EXPECT_EQ(path.back(), PlayerCastle::Instance()->transform().position());

        // Every cell the scene built (battle grid, backpack, eraser), at its collider's size.
        std::vector<GridCell*> cells;
        h.engine().FindObjectsOfType(cells, true);
        ASSERT_GE(cells.size(), 19u);  // 10 + 8 + 1
        const std::vector<glm::vec2> samples = Samples(path);
        for (const GridCell* cell : cells) {
            const auto* box = cell->gameObject().GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr);
            const glm::vec3 at = cell->transform().position();
            float nearest = 1e9f;
            for (glm::vec2 p : samples) nearest = std::min(nearest, DistanceToSquare(p, {at.x, at.z}, box->size().x));
            EXPECT_GE(nearest, PATH_WIDTH * 0.5f) << "cell at (" << at.x << ", " << at.z << ")";
        }

        // Scenery stands beside the path, not on it.
        const auto& roots = h.engine().activeScene().rootObjects();
        const auto scenery = std::find_if(roots.begin(), roots.end(),
                                          [](const engine::Transform* t) { return t->gameObject().name() == "Scenery"; });
        ASSERT_NE(scenery, roots.end());
        EXPECT_GT((*scenery)->childCount(), 0);
        for (int i = 0; i < (*scenery)->childCount(); ++i) {
            const glm::vec3 at = (*scenery)->GetChild(i)->position();
            float nearest = 1e9f;
            for (glm::vec2 p : samples) nearest = std::min(nearest, glm::distance(p, {at.x, at.z}));
            EXPECT_GT(nearest, PATH_WIDTH * 0.5f) << "scenery at (" << at.x << ", " << at.z << ")";
        }

        // The whole way is on screen, under the counters at the top.
        const engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        for (const glm::vec3& point : path) {
            const glm::vec3 v = camera->WorldToViewportPoint(point);
            SCOPED_TRACE(testing::Message() << "point (" << point.x << ", " << point.z << ")");
            EXPECT_GT(v.x, 0.04f);
            EXPECT_LT(v.x, 0.96f);
            EXPECT_GT(v.y, 0.0f);
            EXPECT_LT(v.y, HUD_TOP);
        }
        EXPECT_EQ(gk::test::ErrorLogs(h), "");
    }
}

TEST_F(LevelMaps, AtLeastFiveDistinctLayoutsAcrossTheLevels) {
    std::set<std::vector<std::pair<float, float>>> layouts;
    for (const LevelInfo& level : db.levels()) {
        std::vector<std::pair<float, float>> points;
        for (const glm::vec3& p : db.LevelMap(&level).path) points.emplace_back(p.x, p.z);
        layouts.insert(points);
    }
    EXPECT_GE(layouts.size(), 5u);
    EXPECT_EQ(db.levels().size(), 11u);  // the tutorial and ten levels
}
