// The hero card icons: every hero of the content gets both pictures, each its own and not a plain
// square, and a changed look is painted again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/database/ContentDatabase.h"
#include "content/kit/HeroIcons.h"
#include "engine/render/Texture.h"
#include "tests/common/TempDirectory.h"
#include "tests/common/TestContent.h"

using namespace game;

namespace {

glm::vec4 At(const engine::Texture& t, int col, int row) {
    return glm::vec4(t.pixels()[static_cast<size_t>(row * t.width() + col)]) / 255.0f;
}

// Shares of the picture's pixels: opaque ones, opaque ones of `color`, and opaque ones clearly
// unlike the picture's main colour (a symbol, rim or ring on it).
struct Coverage {
    float opaque = 0;
    float ofColor = 0;
    float offMain = 0;
};

Coverage Measure(const engine::Texture& t, glm::vec3 color) {
    std::map<uint32_t, int> counts;
    for (const glm::u8vec4& p : t.pixels())
        if (p.a == 255) ++counts[static_cast<uint32_t>(p.r) << 16 | static_cast<uint32_t>(p.g) << 8 | p.b];
    if (counts.empty()) return {};
    const uint32_t top =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    const glm::vec3 main(static_cast<float>(top >> 16 & 255) / 255.0f, static_cast<float>(top >> 8 & 255) / 255.0f,
                         static_cast<float>(top & 255) / 255.0f);
    Coverage c;
    for (const glm::u8vec4& pixel : t.pixels()) {
        if (pixel.a != 255) continue;
        const glm::vec3 p = glm::vec3(pixel) / 255.0f;
        c.opaque += 1;
        if (glm::length(p - color) < 0.12f) c.ofColor += 1;
        if (glm::length(p - main) > 0.35f) c.offMain += 1;
    }
    const float n = static_cast<float>(t.pixels().size());
    return {c.opaque / n, c.ofColor / n, c.offMain / n};
}

}  // namespace

TEST(HeroIcons, EveryHeroHasBothIconsInItsColourWithItsSymbol) {
    const ContentDatabase& db = gk::test::ShippedContent();
    RegisterHeroIcons(db);
    std::vector<std::vector<glm::u8vec4>> pictures;
    for (const auto& kind : db.heroes()) {
        SCOPED_TRACE(kind->name);
        const glm::vec3 color(kind->look.color);
        for (const std::string& name : {kind->card.heroIcon, kind->card.specialAttackIcon}) {
            SCOPED_TRACE(name);
            const engine::Texture* t = engine::Texture::Find(name);
            ASSERT_NE(t, nullptr);
            ASSERT_TRUE(t->hasPixels());
            ASSERT_GE(t->width(), 64);
            EXPECT_EQ(t->width(), t->height());
            EXPECT_EQ(std::count(pictures.begin(), pictures.end(), t->pixels()), 0) << "the same picture as another icon";
            pictures.push_back(t->pixels());
            // Rounded tile and round badge both leave the corner clear.
            EXPECT_EQ(At(*t, 0, 0).a, 0.0f);
            EXPECT_EQ(At(*t, t->width() - 1, 0).a, 0.0f);
            const Coverage c = Measure(*t, color);
            EXPECT_GT(c.opaque, 0.5f);
            EXPECT_GT(c.offMain, 0.05f);
            // The tile is in the hero's colour; the badge's disc is a dark shade of it.
            if (name == kind->card.heroIcon) {
                EXPECT_GT(c.ofColor, 0.05f);
            }
        }
    }
}

TEST(HeroIcons, ACardWhoseLookChangedIsPaintedAgain) {
    gk::test::TempDirectory dir;
    for (const auto& entry : std::filesystem::directory_iterator(ContentDatabase::DefaultDirectory()))
        std::filesystem::copy_file(entry.path(), dir.path() / entry.path().filename());
    ContentDatabase first;
    ASSERT_TRUE(first.Load(dir.str()).ok);
    RegisterHeroIcons(first);
    const std::string icon = first.heroes().front()->card.heroIcon;
    const std::vector<glm::u8vec4> before = engine::Texture::Find(icon)->pixels();

    // The first hero turned blue.
    std::stringstream text;
    text << std::ifstream(dir.File(ContentDatabase::HEROES_FILE)).rdbuf();
    std::string heroes = text.str();
    const size_t at = heroes.find("\"color\"");
    ASSERT_NE(at, std::string::npos);
    heroes.replace(heroes.find('#', at), 7, "#0000FF");
    std::ofstream(dir.File(ContentDatabase::HEROES_FILE)) << heroes;
    ContentDatabase second;
    ASSERT_TRUE(second.Load(dir.str()).ok);
    RegisterHeroIcons(second);
    EXPECT_NE(engine::Texture::Find(icon)->pixels(), before);

    RegisterHeroIcons(first);
    EXPECT_EQ(engine::Texture::Find(icon)->pixels(), before);
}
