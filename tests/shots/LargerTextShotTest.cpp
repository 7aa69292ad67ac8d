// With larger text on, drawn at the phone sizes the game is laid out for: the menu's tabs and
// popups, a hero's numbers, the battle's settings and the end-of-level popups. Every caption still
// fits its box and every label on screen stays on it.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "battle/FailPopup.h"
#include "battle/ResumeDataManager.h"
#include "battle/WinPopup.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/Screen.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "heroes/DraggableObject.h"
#include "heroes/GameplayHeroInfoPopup.h"
#include "interface/ComfortSettings.h"
#include "interface/MenuButtonController.h"
#include "interface/MenuType.h"
#include "interface/PopupHider.h"
#include "interface/SettingsPopup.h"
#include "interface/SettingsPopupOpener.h"
#include "progression/MissionPopupOpener.h"
#include "tests/shots/PosedGame.h"

using namespace game;
using gk::test::PosedGame;

namespace {

struct Output {
    int width;
    int height;
};

// The faces the drawer sets text in, opened per pixel size, to measure words as they are drawn.
class Faces {
public:
    Faces() { TTF_Init(); }
    ~Faces() {
        for (auto& [key, font] : fonts_) TTF_CloseFont(font);
        TTF_Quit();
    }
    Faces(const Faces&) = delete;
    Faces& operator=(const Faces&) = delete;

    // The drawn width of `line` in pixels; 0 when the face is missing.
    int Width(std::string_view line, int pixelSize, bool bold) {
        TTF_Font*& font = fonts_[{pixelSize, bold}];
        const std::string dir = engine::SdlOptions{}.fontDirectory;
        if (!font) font = TTF_OpenFont((dir + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf")).c_str(), pixelSize);
        int w = 0, h = 0;
        return font && TTF_SizeUTF8(font, std::string(line).c_str(), &w, &h) == 0 ? w : 0;
    }
    int LineSkip(int pixelSize, bool bold) {
        Width("", pixelSize, bold);
        TTF_Font* font = fonts_[{pixelSize, bold}];
        return font ? TTF_FontLineSkip(font) : 0;
    }

private:
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

// The texts on screen now that a one-line box cannot hold (their words wider than the box, which
// the drawer would wrap onto a second line the box has no room for), or whose box runs off the
// screen. Panels waiting beside the screen, such as the menu's other tabs, are not looked at.
// `scale` is output pixels per screen pixel.
std::vector<std::string> TextsThatDoNotFit(Faces& faces, float scale) {
    std::vector<engine::UiDrawItem> items;
    engine::BuildUiDrawList(items);
    const auto width = static_cast<float>(engine::Screen::width());
    const auto height = static_cast<float>(engine::Screen::height());
    constexpr float SLACK = 0.5f;
    std::vector<std::string> misfits;
    for (const engine::UiDrawItem& item : items) {
        if (item.kind != engine::UiDrawKind::Text || item.text.empty()) continue;
        const engine::Rect& r = item.rect;
        const bool visible = r.x < width && r.y < height && r.x + r.width > 0.0f && r.y + r.height > 0.0f;
        if (!visible || std::abs(item.rotation) > 0.01f) continue;
        const int pixels = static_cast<int>(std::lround(item.fontSize * scale));
        const bool oneLine = item.text.find('\n') == std::string::npos &&
                             r.height * scale < 2.0f * static_cast<float>(faces.LineSkip(pixels, item.bold));
        const bool wide = oneLine && static_cast<float>(faces.Width(item.text, pixels, item.bold)) >
                                         std::floor(r.width * scale);
        const bool off = r.x < -SLACK || r.y < -SLACK || r.x + r.width > width + SLACK || r.y + r.height > height + SLACK;
        if (wide || off)
            misfits.push_back(fmt::format("{} '{}'{}", item.graphic->gameObject().name(), item.text,
                                          wide ? " wider than its box" : " off the screen"));
    }
    return misfits;
}

class LargerTextShot : public PosedGame, public ::testing::WithParamInterface<Output> {};

}  // namespace

TEST_P(LargerTextShot, MenuBattleAndPopupsStillFit) {
    const Output output = GetParam();
    ASSERT_TRUE(DrawAt(output.width, output.height));
    engine::Preferences::SetInt(ComfortSettings::LARGER_TEXT_KEY, 1);  // chosen in an earlier run
    SetStoredLevel(4);  // a level card with a boss in its list
    const std::string size = fmt::format("{}x{}", output.width, output.height);
    Faces faces;
    const float scale = static_cast<float>(output.width) / static_cast<float>(engine::Screen::width());
    const auto shootAndCheck = [&](const std::string& pose) {
        h().Step(SETTLE_FRAMES);
        Shoot(fmt::format("larger-text-{}-{}", pose, size));
        EXPECT_EQ(TextsThatDoNotFit(faces, scale), std::vector<std::string>{}) << pose;
    };
    const auto tap = [&](const engine::Component* widget) {
        ASSERT_NE(widget, nullptr);
        fingers->Tap(ScreenCentreOf(*widget));
    };

    // A launch: the day's reward greets the menu.
    h().engine().LoadSceneNow(BOOTSTRAP_SCENE);
    for (int i = 0; i < 600 && h().engine().activeScene().buildIndex() != MENU_SCENE; ++i) h().Step();
    ASSERT_EQ(h().engine().activeScene().buildIndex(), MENU_SCENE);
    EXPECT_FLOAT_EQ(h().engine().GetSystem<engine::UiSystem>().textScale(), ComfortSettings::LARGER_TEXT_SCALE);
    h().Step(SETTLE_FRAMES);
    shootAndCheck("daily");
    tap(gk::test::GameInstance::DailyPopupCloser());

    shootAndCheck("menu");
    for (const MenuType tab : {MenuType::Store, MenuType::Hero}) {
        std::vector<MenuButtonController*> buttons;
        h().engine().FindObjectsOfType(buttons);
        const auto it = std::find_if(buttons.begin(), buttons.end(),
                                     [tab](const MenuButtonController* b) { return b->menuType == tab; });
        ASSERT_NE(it, buttons.end()) << MenuTypeName(tab);
        tap(*it);
        shootAndCheck(MenuTypeName(tab));
    }
    tap(h().engine().FindObjectOfType<MissionPopupOpener>());
    shootAndCheck("missions");

    ResumeDataManager::CreateResumeData(BATTLE_SCENE);
    game->EnterBattle();
    const DraggableObject* hero = OfferedHero(0);
    ASSERT_NE(hero, nullptr);
    fingers->Tap(gk::test::ScreenOf(hero->transform().position()));
    ASSERT_TRUE(GameplayHeroInfoPopup::Instance() && GameplayHeroInfoPopup::Instance()->isShown);
    shootAndCheck("hero-info");
    tap(GameplayHeroInfoPopup::Instance()->gameObject().GetComponentInChildren<PopupHider>());
    tap(h().engine().FindObjectOfType<SettingsPopupOpener>());
    ASSERT_TRUE(SettingsPopup::Instance() && SettingsPopup::Instance()->isShown);
    shootAndCheck("settings");
    EXPECT_EQ(game->ErrorLogs(), "");
}

TEST_P(LargerTextShot, WinAndFailPopupsStillFit) {
    const Output output = GetParam();
    ASSERT_TRUE(DrawAt(output.width, output.height));
    engine::Preferences::SetInt(ComfortSettings::LARGER_TEXT_KEY, 1);
    EnterLevel(1);
    Faces faces;
    const float scale = static_cast<float>(output.width) / static_cast<float>(engine::Screen::width());
    // The bot wins the first level; the fail popup is then shown in its place, for its layout.
    WinPopup* win = WinPopup::Instance();
    FailPopup* fail = FailPopup::Instance();
    ASSERT_TRUE(win && fail);
    ASSERT_TRUE(BotPlaysUntilWon()) << "the first level was not won";
    const std::string size = fmt::format("{}x{}", output.width, output.height);
    Shoot("larger-text-win-" + size);
    EXPECT_EQ(TextsThatDoNotFit(faces, scale), std::vector<std::string>{}) << "win";
    win->Hide();
    fail->Show();
    h().Step(SETTLE_FRAMES);
    Shoot("larger-text-fail-" + size);
    EXPECT_EQ(TextsThatDoNotFit(faces, scale), std::vector<std::string>{}) << "fail";
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, LargerTextShot, ::testing::Values(Output{540, 960}, Output{1080, 1920}),
                         [](const ::testing::TestParamInfo<Output>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

