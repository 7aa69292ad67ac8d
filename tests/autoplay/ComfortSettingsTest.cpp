// The comfort switches of the settings popup, tapped by a finger in the real battle: each changes
// what it says (no castle-hit flash and a short pop, text a quarter larger, no damage numbers) and
// the choice is still there after a restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/DamageCounterManager.h"
#include "battle/DamageScreenEffect.h"
#include "battle/DamageTextPoolable.h"
#include "battle/PlayerCastle.h"
#include "content/scenes/GameScenes.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/backend/headless/Harness.h"
#include "engine/backend/headless/TouchScript.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiDrawList.h"
#include "interface/ComfortSettings.h"
#include "interface/PopupAnimator.h"
#include "interface/SettingsPopup.h"
#include "interface/SettingsPopupOpener.h"
#include "tests/autoplay/GameFixture.h"

using namespace game;
using gk::test::GameFixture;

namespace {

constexpr int SETTLE_FRAMES = 40;  // popups fade in and out within this many frames
constexpr int SHORT_POP_FRAMES = 8;  // longer than the reduced pop, shorter than the usual one

glm::vec2 CentreOf(const engine::Component& widget) {
    return engine::GetRectTransform(widget.gameObject())->ScreenRect().center();
}

// The finger opens the settings through the battle's gear; the popup, shown.
SettingsPopup* OpenSettings(engine::Harness& h, engine::TouchScript& fingers, int frames = SETTLE_FRAMES) {
    SettingsPopupOpener* opener = h.engine().FindObjectOfType<SettingsPopupOpener>();
    if (!opener) return nullptr;
    fingers.Tap(CentreOf(*opener));
    h.Step(frames);
    SettingsPopup* popup = SettingsPopup::Instance();
    return popup && popup->isShown ? popup : nullptr;
}

// The popup title's drawn font size over its set size: the canvas scale times the text scale.
float TitleScale(const SettingsPopup& popup) {
    std::vector<engine::Text*> texts;
    popup.gameObject().GetComponentsInChildren(texts);
    std::vector<engine::UiDrawItem> items;
    engine::BuildUiDrawList(items);
    for (const engine::Text* text : texts) {
        if (text->gameObject().name() != "SettingsPopupTitle") continue;
        for (const engine::UiDrawItem& item : items)
            if (item.graphic == text) return item.fontSize / static_cast<float>(text->fontSize());
    }
    return 0.0f;
}

// What a castle hit and a damage number leave on screen in this frame.
struct HitEffects {
    float flashAlpha = 0.0f;
    int damageNumbersOut = 0;
};

int DamageNumbersOut(engine::Harness& h) {
    std::vector<DamageTextPoolable*> texts;
    h.engine().FindObjectsOfType(texts, true);
    int out = 0;
    for (const DamageTextPoolable* text : texts) out += text->insidePool ? 0 : 1;
    return out;
}

HitEffects HitCastleAndShowANumber(engine::Harness& h) {
    const int before = DamageNumbersOut(h);
    PlayerCastle::Instance()->TakeDamage();
    DamageCounterManager::Instance()->Show(12.0f, PlayerCastle::Instance()->transform().position(), glm::vec4(1.0f));
    h.Step();
    HitEffects effects;
    if (DamageScreenEffect* flash = h.engine().FindObjectOfType<DamageScreenEffect>())
        effects.flashAlpha = flash->damageImage->alpha();
    effects.damageNumbersOut = DamageNumbersOut(h) - before;
    return effects;
}

}  // namespace

TEST_F(GameFixture, ComfortSwitchesChangeWhatTheySayAndSurviveARestart) {
    gk::test::GameInstance game(db);
    engine::TouchScript fingers(game.h);
    engine::Random::Seed(1);
    game.EnterBattle();

    // As shipped: the flash and the numbers show, the popup pops for its full time.
    const HitEffects usual = HitCastleAndShowANumber(game.h);
    EXPECT_GT(usual.flashAlpha, 0.0f);
    EXPECT_EQ(usual.damageNumbersOut, 1);
    SettingsPopup* popup = OpenSettings(game.h, fingers, SHORT_POP_FRAMES);
    ASSERT_NE(popup, nullptr);
    PopupAnimator* pop = popup->gameObject().GetComponentInChildren<PopupAnimator>();
    ASSERT_NE(pop, nullptr);
    engine::RectTransform& panel = *pop->rectTransform;
    EXPECT_NE(panel.localScale().y, 1.0f) << "the usual pop is over before its time";
    game.h.Step(SETTLE_FRAMES);
    const float usualTextScale = TitleScale(*popup);
    ASSERT_GT(usualTextScale, 0.0f);
    ASSERT_FALSE(popup->reducedMotionToggle->isOn());
    ASSERT_FALSE(popup->largerTextToggle->isOn());
    ASSERT_TRUE(popup->damageNumbersToggle->isOn());

    fingers.Tap(CentreOf(*popup->reducedMotionToggle));
    fingers.Tap(CentreOf(*popup->largerTextToggle));
    fingers.Tap(CentreOf(*popup->damageNumbersToggle));
    game.h.Step();
    EXPECT_EQ(engine::Preferences::GetInt(ComfortSettings::REDUCED_MOTION_KEY, -1), 1);
    EXPECT_EQ(engine::Preferences::GetInt(ComfortSettings::LARGER_TEXT_KEY, -1), 1);
    EXPECT_EQ(engine::Preferences::GetInt(ComfortSettings::DAMAGE_NUMBERS_KEY, -1), 0);
    EXPECT_FLOAT_EQ(TitleScale(*popup), usualTextScale * ComfortSettings::LARGER_TEXT_SCALE);  // at once

    // Closed again: no flash, no number, and the next pop is short.
    fingers.Tap(CentreOf(*popup->resumeButton));
    game.h.Step(SETTLE_FRAMES);
    const HitEffects calm = HitCastleAndShowANumber(game.h);
    EXPECT_EQ(calm.flashAlpha, 0.0f);
    EXPECT_EQ(calm.damageNumbersOut, 0);
    ASSERT_EQ(OpenSettings(game.h, fingers, SHORT_POP_FRAMES), popup);
    EXPECT_FLOAT_EQ(panel.localScale().y, 1.0f);
    fingers.Tap(CentreOf(*popup->resumeButton));
    game.h.Step(SETTLE_FRAMES);

    // A restart: the switches, the text size and the calm battle are all still there.
    game.h.BuildScene([](engine::Scene&) {});  // the old scene's managers go with the old run
    game.dir.Reopen();
    engine::Harness restarted;
    engine::Screen::SetSize(540, 960);
    RegisterGameScenes(restarted.engine(), db);
    restarted.engine().LoadSceneNow(BATTLE_SCENE);
    restarted.Step(5);
    engine::TouchScript again(restarted);
    popup = OpenSettings(restarted, again);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->reducedMotionToggle->isOn());
    EXPECT_TRUE(popup->largerTextToggle->isOn());
    EXPECT_FALSE(popup->damageNumbersToggle->isOn());
    EXPECT_FLOAT_EQ(TitleScale(*popup), usualTextScale * ComfortSettings::LARGER_TEXT_SCALE);
    again.Tap(CentreOf(*popup->resumeButton));
    restarted.Step(SETTLE_FRAMES);
    const HitEffects restartedCalm = HitCastleAndShowANumber(restarted);
    EXPECT_EQ(restartedCalm.flashAlpha, 0.0f);
    EXPECT_EQ(restartedCalm.damageNumbersOut, 0);
    EXPECT_EQ(gk::test::ErrorLogs(restarted), "");
}
