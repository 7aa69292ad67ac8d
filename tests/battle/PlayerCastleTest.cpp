// The castle: hit points and their resume record, hearts and screen flash, the revive, and the
// win and fail sequences on their clocks while game time is paused.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "battle/CastleHpDisplayer.h"
#include "battle/DamageScreenEffect.h"
#include "battle/PlayerCastle.h"
#include "battle/RevivePopup.h"
#include "battle/TimerManager.h"
#include "battle/WaveManager.h"
#include "battle/WinPopup.h"
#include "content/kit/GameSounds.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/audio/Haptics.h"
#include "engine/backend/headless/Harness.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "interface/ClipTag.h"
#include "interface/GlobalAudioManager.h"
#include "tests/common/ScopedDataDirectory.h"

using namespace game;
using engine::Harness;
using engine::Scene;

namespace {

// Runs the castle through damage, defeat, revive and victory in a scene with the timer, sounds,
// popups, hearts and screen flash around it. Build wires these together and returns pointers to
// them; a test then hits the castle or raises the end of the waves and steps the harness. Much of
// it concerns timing: the fail and win sequences must move on while game time stands still, and
// the castle may release just the pause it asked for. Hit points are saved to one record file,
// which the next castle reads when it starts.
const char* RECORD = "_resumeData_PlayerHp.quill";

// Counts the analytics reports for one test.
struct Reports {
    int started = 0;
    int completed = 0;
    // These events are static and shared by all castles. The tokens are members set up after the
    // counters, so subscribing comes with the object and its whole lifetime is covered.
    engine::Event<>::Token a = PlayerCastle::LevelStartReportEvent.Subscribe([this] { ++started; });
    engine::Event<>::Token b = PlayerCastle::LevelCompleteReportEvent.Subscribe([this] { ++completed; });
    // The handlers hold a pointer to this object. If they stayed subscribed, the next castle to
    // report would write into a counter that no longer exists.
    ~Reports() {
        PlayerCastle::LevelStartReportEvent.Unsubscribe(a);
        PlayerCastle::LevelCompleteReportEvent.Unsubscribe(b);
    }
};

struct Battle {
    PlayerCastle* castle = nullptr;
    TimerManager* timer = nullptr;
    WaveManager* waves = nullptr;
    GlobalAudioManager* audio = nullptr;
    RevivePopup* revive = nullptr;
    WinPopup* win = nullptr;
    CastleHpDisplayer* hearts = nullptr;
    engine::Image* flash = nullptr;
    engine::ParticleEffect* explosion = nullptr;

    std::vector<std::string> HeartSprites() const {
        std::vector<std::string> out;
        for (const auto& heart : hearts->hearts) out.push_back(heart->sprite() == "full" ? "full" : "empty");
        return out;
    }
    // The pool player with the tag's clip, or nullptr when none plays it.
    const engine::AudioSource* PlayerOf(ClipTag tag) const {
        const auto config = audio->clipDict.find(tag);
        if (config == audio->clipDict.end()) return nullptr;
        for (const auto& player : audio->audioSources)
            if (player->isPlaying() && player->clip == config->second.clip) return player.Get();
        return nullptr;
    }
    bool Playing(ClipTag tag) const { return PlayerOf(tag) != nullptr; }
    // Playing and not held by the audio pause.
    bool Heard(ClipTag tag) const {
        const engine::AudioSource* player = PlayerOf(tag);
        return player && !player->isHeldByPause();
    }
};

struct CastleFixture : ::testing::Test {
    gk::test::ScopedDataDirectory dir;
    Harness h;
    // Left without waves, so nothing is spawned and the level ends when a test raises
    // LevelFinishedEvent itself.
    SpawnerSO noWaves;

    Battle Build(int maxHp = 3) {
        Battle b;
        h.BuildScene([&](Scene& s) {
            b.timer = &s.CreateObject("Timer").AddComponent<TimerManager>();
            b.waves = &s.CreateObject("Waves").AddComponent<WaveManager>();
            b.waves->spawnerSO = &noWaves;
            // The game's own sounds: which of them go on through the pause is what is tested.
            b.audio = &s.CreateObject("Audio").AddComponent<GlobalAudioManager>();
            b.audio->clipConfigs = GameClipConfigs();
            b.revive = &s.CreateObject("Revive").AddComponent<RevivePopup>();
            b.win = &s.CreateObject("Win").AddComponent<WinPopup>();

            auto& castle = s.CreateObject("Castle");
            b.castle = &castle.AddComponent<PlayerCastle>();
            b.castle->maxHp = maxHp;
            b.explosion = &s.CreateObject("Explosion", &castle.transform()).AddComponent<engine::ParticleEffect>();
            b.explosion->main.playOnAwake = false;

            auto& row = engine::CreateUiObject(s, "Hearts");
            b.hearts = &row.AddComponent<CastleHpDisplayer>();
            b.hearts->fullHeartSprite = "full";
            b.hearts->emptyHeartSprite = "empty";
            engine::CreateUiObject(s, "Heart", &row.transform()).AddComponent<engine::Image>();

            auto& flash = engine::CreateUiObject(s, "Flash");
            b.flash = &flash.AddComponent<engine::Image>();
            b.flash->SetAlpha(0.6f);
            b.flash->SetEnabled(false);
            flash.AddComponent<DamageScreenEffect>();
        });
        return b;
    }
};

}  // namespace

TEST_F(CastleFixture, EachHitEmptiesAHeartFlashesAndIsSaved) {
    Battle b = Build();
    int damaged = 0;
    b.castle->DamagedEvent.Subscribe([&] { ++damaged; });
    EXPECT_EQ(b.HeartSprites(), (std::vector<std::string>{"full", "full", "full"}));
    EXPECT_EQ(dir.Read(RECORD), R"({"currentHp":3})");
    EXPECT_TRUE(b.flash->enabled());
    EXPECT_EQ(b.flash->alpha(), 0.0f);
    engine::Haptics::ClearCalls();

    const struct {
        std::vector<std::string> hearts;
        const char* record;
    } hits[] = {
        {{"full", "full", "empty"}, R"({"currentHp":2})"},
        {{"full", "empty", "empty"}, R"({"currentHp":1})"},
        {{"empty", "empty", "empty"}, R"({"currentHp":0})"},
    };
    int n = 0;
    for (const auto& hit : hits) {
        SCOPED_TRACE(++n);
        h.StepSeconds(1.2);  // the last flash has faded
        EXPECT_NEAR(b.flash->alpha(), 0.0f, 1e-5);
        b.castle->TakeDamage();
        EXPECT_EQ(b.HeartSprites(), hit.hearts);
        EXPECT_EQ(dir.Read(RECORD), hit.record);
        EXPECT_EQ(damaged, n);
        EXPECT_FLOAT_EQ(b.flash->alpha(), 0.6f);
        EXPECT_TRUE(b.Heard(ClipTag::PlayerDamage));
        EXPECT_EQ(engine::Haptics::calls().size(), static_cast<size_t>(n));
        EXPECT_EQ(engine::Haptics::calls().back().preset, engine::HapticPreset::MediumImpact);
        // Only full hearts pulse.
        for (size_t i = 0; i < hit.hearts.size(); ++i)
            EXPECT_EQ(engine::Engine::Current().tweens().ActiveCount(&b.hearts->hearts[i]->transform()),
                      hit.hearts[i] == "full" ? 1 : 0);
        EXPECT_EQ(b.castle->IsFailSequenceRunning(), n == 3);
    }
    // The flash runs on real time, so it fades even though the lethal hit paused the game.
    h.StepSeconds(1.1);
    EXPECT_NEAR(b.flash->alpha(), 0.0f, 1e-5);

    b.castle->TakeDamage();  // a fallen castle takes no further hits
    EXPECT_EQ(b.castle->GetCurrentHp(), 0);
    EXPECT_EQ(damaged, 3);
}

TEST_F(CastleFixture, FailSequenceTakesThreeRealSecondsWithGameTimePaused) {
    for (bool otherPauseHolder : {false, true}) {
        SCOPED_TRACE(otherPauseHolder);
        Battle b = Build(1);
        if (otherPauseHolder) b.timer->Pause();  // e.g. the settings popup
        h.Step();
        b.castle->TakeDamage();
        EXPECT_TRUE(b.castle->holdsPause);
        EXPECT_TRUE(b.explosion->isPlaying());
        EXPECT_TRUE(b.Heard(ClipTag::PlayerLose));
        h.Step();
        const double gameTime = engine::Time::time();

        h.StepSeconds(1.4);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_FALSE(b.Playing(ClipTag::CastleExplosion));
        h.StepSeconds(0.2);
        EXPECT_TRUE(b.Heard(ClipTag::CastleExplosion));
        h.StepSeconds(1.3);
        EXPECT_FALSE(b.revive->isShown);
        EXPECT_EQ(engine::Time::time(), gameTime);
        h.StepSeconds(0.2);
        EXPECT_TRUE(b.revive->isShown);
        EXPECT_FALSE(b.castle->holdsPause);
        EXPECT_FALSE(b.castle->IsFailSequenceRunning());
        // The castle gives back only its own pause request; the revive popup holds its own.
        EXPECT_TRUE(b.revive->holdsPause);
        EXPECT_EQ(b.timer->timerBlockers, otherPauseHolder ? 2 : 1);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    }
}

TEST_F(CastleFixture, TheFailSequenceIsHeardAndNothingHeldBurstsOutAfterTheRevive) {
    Battle b = Build(1);
    h.Step();
    // A battle sound that was playing when the castle fell.
    b.audio->Play(ClipTag::MeteorExplosion);
    h.StepSeconds(0.1);
    b.castle->TakeDamage();
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(b.Heard(ClipTag::PlayerDamage)) << "the lethal hit";
    EXPECT_TRUE(b.Heard(ClipTag::PlayerLose));
    const engine::AudioSource* held = b.PlayerOf(ClipTag::MeteorExplosion);
    ASSERT_NE(held, nullptr);
    const float heldAt = held->time();

    // Battle sounds started while the game stands still are not kept for later.
    b.audio->Play(ClipTag::Enemy_Hit);
    b.audio->Play(ClipTag::HeroLevelUp);
    EXPECT_FALSE(b.Playing(ClipTag::Enemy_Hit));
    EXPECT_FALSE(b.Playing(ClipTag::HeroLevelUp));

    h.StepSeconds(0.5);
    EXPECT_TRUE(b.Heard(ClipTag::PlayerLose));
    EXPECT_GT(b.PlayerOf(ClipTag::PlayerLose)->time(), 0.4f);
    h.StepSeconds(1.1);
    EXPECT_TRUE(b.Heard(ClipTag::CastleExplosion));
    h.StepSeconds(1.5);
    ASSERT_TRUE(b.revive->isShown);
    EXPECT_FLOAT_EQ(held->time(), heldAt) << "held through the pause at its position";

    b.castle->Revive();  // from the revive popup, which still holds the pause
    EXPECT_TRUE(b.Heard(ClipTag::PlayerHeal));
    b.revive->Hide();
    ASSERT_EQ(engine::Time::timeScale(), 1.0f);
    h.Step();
    // What was held goes on where it stopped; nothing started during the pause plays now.
    EXPECT_TRUE(b.Heard(ClipTag::MeteorExplosion));
    EXPECT_GT(held->time(), heldAt);
    for (ClipTag tag : {ClipTag::Enemy_Hit, ClipTag::HeroLevelUp, ClipTag::PlayerDamage, ClipTag::PlayerLose}) {
        SCOPED_TRACE(ClipTagName(tag));
        EXPECT_FALSE(b.Playing(tag));
    }
}

TEST_F(CastleFixture, ReviveRestoresEveryHeartStopsTheExplosionAndHeals) {
    Battle b = Build();
    for (int i = 0; i < 3; ++i) b.castle->TakeDamage();
    h.StepSeconds(3.1);
    ASSERT_TRUE(b.revive->isShown);
    b.castle->Revive();
    EXPECT_EQ(b.castle->GetCurrentHp(), 3);
    EXPECT_EQ(b.HeartSprites(), (std::vector<std::string>{"full", "full", "full"}));
    EXPECT_EQ(dir.Read(RECORD), R"({"currentHp":3})");
    EXPECT_FALSE(b.explosion->isEmitting());
    EXPECT_TRUE(b.Heard(ClipTag::PlayerHeal));

    // A revive while the sequence still runs ends it and hands its pause back.
    b.revive->Hide();
    for (int i = 0; i < 3; ++i) b.castle->TakeDamage();
    h.StepSeconds(1.0);
    b.castle->Revive();
    EXPECT_FALSE(b.castle->IsFailSequenceRunning());
    EXPECT_EQ(b.timer->timerBlockers, 0);
    h.StepSeconds(3.0);
    EXPECT_FALSE(b.revive->isShown);
}

TEST_F(CastleFixture, WinFollowsTheLastWaveEvenWhileGameTimeIsPaused) {
    Reports reports;
    Battle b = Build();
    b.timer->Pause();  // another holder stops game time; the win still comes
    h.Step();
    b.waves->LevelFinishedEvent.Raise();
    EXPECT_FALSE(b.win->isShown);
    h.Step();
    EXPECT_TRUE(b.win->isShown);
    EXPECT_EQ(reports.completed, 1);
    EXPECT_TRUE(b.Heard(ClipTag::PlayerWin));
}

TEST_F(CastleFixture, CastleFallingWithTheLastWaveOffersTheReviveFirstThenWins) {
    Reports reports;
    Battle b = Build(1);
    h.Step();
    b.castle->TakeDamage();  // the last enemy hits the castle and dies, ending the level
    b.waves->LevelFinishedEvent.Raise();
    h.StepSeconds(3.1);
    EXPECT_TRUE(b.revive->isShown);
    // Both outcomes are pending here, and the win has to wait: neither its popup nor its report
    // may come while the castle is down.
    EXPECT_FALSE(b.win->isShown);
    EXPECT_EQ(reports.completed, 0);
    b.castle->Revive();
    // One frame after the revive is enough. The win was held back and not lost, so the waves need
    // not finish a second time, and it is reported exactly once.
    h.Step();
    EXPECT_TRUE(b.win->isShown);
    EXPECT_EQ(reports.completed, 1);
}

TEST_F(CastleFixture, StoredHitPointsDecideNewOrResumedLevel) {
    const struct {
        const char* stored;  // nullptr: no record
        int maxHp;
        int hp;
        bool reportsStart;
        bool falls;
    } cases[] = {
        {nullptr, 3, 3, true, false},
        {R"({"currentHp":2})", 3, 2, false, false},
        {R"({"currentHp":0})", 3, 0, false, true},  // closed during the fail sequence: it runs again
        {R"({"currentHp":7})", 3, 3, false, false},
        {"not json", 3, 3, true, false},  // unreadable counts as absent
        {nullptr, 0, 1, true, false},     // content must give at least one heart
    };
    for (const auto& e : cases) {
        SCOPED_TRACE(e.stored ? e.stored : "none");
        if (e.stored)
            dir.Write(RECORD, e.stored);
        else
            (void)std::remove(dir.File(RECORD).c_str());
        // Created before the scene, because the castle reports the start while Build is running.
        Reports reports;
        // Drops the messages of earlier cases, so that the maxHp error is looked for in this
        // castle's output alone.
        h.ClearLogs();
        Battle b = Build(e.maxHp);
        EXPECT_EQ(b.castle->GetCurrentHp(), e.hp);
        EXPECT_EQ(reports.started, e.reportsStart ? 1 : 0);
        EXPECT_EQ(b.castle->IsFailSequenceRunning(), e.falls);
        // The corrected value is written back at the start: a stored 7 becomes 3, and unreadable
        // text is replaced by a proper record.
        EXPECT_EQ(dir.Read(RECORD), R"({"currentHp":)" + std::to_string(e.hp) + "}");
        // Compared with the castle's own maxHp and not the configured one, because in the last
        // case the castle has raised 0 to 1 and one heart must be shown.
        EXPECT_EQ(b.hearts->hearts.size(), static_cast<size_t>(b.castle->maxHp));
        EXPECT_EQ(h.HasLog(engine::LogType::Error, "maxHp 0 is below 1"), e.maxHp < 1);
        h.Step();
    }
}
