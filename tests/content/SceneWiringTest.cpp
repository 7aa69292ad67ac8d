// Every scene of the build list, built from the shipped content, wires every reference its
// components declare as required.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/database/ContentDatabase.h"
#include "content/kit/HeroTemplates.h"
#include "content/scenes/GameScenes.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/Template.h"
#include "engine/Wiring.h"
#include "engine/backend/headless/Harness.h"
#include "tests/common/ScopedDataDirectory.h"
#include "tests/common/TestContent.h"

using namespace game;

TEST(SceneWiring, EverySceneBuildsWithACleanCheck) {
    for (const GameSceneEntry& entry : GameSceneTable()) {
        for (bool heroBoard : {false, true}) {
            // The hero board only changes the battle sandbox (the window's variant shows it).
            if (heroBoard && entry.buildIndex != BATTLE_SANDBOX_SCENE) continue;
            SCOPED_TRACE(entry.name + std::string(heroBoard ? " with the hero board" : ""));
            gk::test::ScopedDataDirectory dir;
            engine::Harness h;
            engine::Screen::SetSize(1080, 1920);
            SandboxOptions sandbox;
            sandbox.heroBoard = heroBoard;
            RegisterGameScenes(h.engine(), gk::test::ShippedContent(), sandbox);
            const engine::Scene& scene = h.engine().LoadSceneNow(entry.buildIndex);
            EXPECT_EQ(gk::test::JoinedLines(scene.wiringErrors()), "");
        }
    }
}

// Heroes, their special attacks, bullets and effects are made at play time from templates; made
// once each in the battle scene, they must be as fully wired.
TEST(SceneWiring, EveryHeroTemplateAndWhatItMakesIsWired) {
    gk::test::ScopedDataDirectory dir;
    engine::Harness h;
    engine::Screen::SetSize(1080, 1920);
    const ContentDatabase& content = gk::test::ShippedContent();
    RegisterGameScenes(h.engine(), content);
    engine::Scene& scene = h.engine().LoadSceneNow(BATTLE_SCENE);
    engine::Transform& holder = scene.CreateObject("TemplateCheck").transform();
    for (const auto& hero : content.heroes()) {
        // Heroes of one cell make no special attack of their own: one is made under each hero.
        engine::GameObject& made = engine::Instantiate(hero->heroTemplate, &holder);
        engine::Instantiate(hero->specialTemplate, &made.transform());
        engine::Instantiate(hero->bulletTemplate, &holder);
        engine::Instantiate(hero->effectTemplate, &holder);
    }
    h.Step(1);  // first runs
    std::vector<std::string> templateErrors;
    for (const std::string& line : engine::CheckWiring(scene))
        if (line.find("TemplateCheck/") != std::string::npos) templateErrors.push_back(line);
    EXPECT_EQ(gk::test::JoinedLines(templateErrors), "");
}
