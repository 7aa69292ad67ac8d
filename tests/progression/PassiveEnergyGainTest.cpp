// Energy regeneration: time away counted in full up to the cap, the stored interval start, the
// countdown, bought energy above the cap, and clocks or stored dates that cannot be trusted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/progression/EnergyMenu.h"

using namespace game;
using namespace energy_test;

namespace {

// Clock offsets in these tests are in seconds.
constexpr double MINUTE = 60;
constexpr double HOUR = 3600;

// Adds a recorder to the energy menu fixture, so tests can check how many times the balance
// changed and not just where it ended.
class PassiveEnergyGainTest : public EnergyMenuTest {
protected:
    // Balances announced by the energy counter from now on.
    void RecordChanges() {
        // Subscribes to the counter of the menu loaded at the moment, so it has to be called again
        // after each load, and before the frame whose gains are to be seen.
        changes.clear();
        energy->ResourceChangedEvent.Subscribe([this](ResourceController* c) { changes.push_back(c->GetResource()); });
    }
    std::vector<int> changes;
};

}  // namespace

TEST_F(PassiveEnergyGainTest, TimeAwayCountsInFullUpToTheCap) {
    const struct {
        const char* name;
        int energy;
        double away;
        std::vector<int> changes;  // what the counter announces when the menu opens again
        bool running;
    } cases[] = {
        {"2 h at 10: one gain of 24", 10, 2 * HOUR, {34}, true},
        {"30 min at 48: capped at 50", 48, 30 * MINUTE, {50}, false},
        {"7 min at 10: the 2 min beyond the interval are dropped", 10, 7 * MINUTE, {11}, true},
        {"4 min 59 s: not yet", 10, 4 * MINUTE + 59, {}, true},
        {"a year at 0: the cap", 0, 365 * 24 * HOUR, {50}, false},
    };
    // With 5 minutes per point, 2 hours give 120 / 5 = 24 points in a single announcement of 34.
    // Thirty minutes give 6, and 48 + 6 is cut to 50.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartOver();
        setup.energy = c.energy;
        Open();
        ASSERT_TRUE(CountdownShown());
        ASSERT_EQ(StoredGainTime(), Format(Start()));

        Leave();
        AdvanceClock(c.away);
        dir.Reopen();  // the game was closed meanwhile
        // Loading and stepping are kept apart here so that the recorder is attached before the
        // first frame, in which the time away is credited.
        Load();
        RecordChanges();
        h.Step();
        EXPECT_EQ(changes, c.changes);
        EXPECT_EQ(CountdownShown(), c.running);
        if (!c.running) {
            // At the cap no interval is running, so the stored start is removed and not merely
            // left stale.
            EXPECT_EQ(StoredGainTime(), std::nullopt);
        } else if (c.changes.empty()) {
            EXPECT_EQ(StoredGainTime(), Format(Start()));  // the running interval goes on
        } else {
            EXPECT_EQ(StoredGainTime(), Format(engine::Clock::Now()));
            EXPECT_EQ(Countdown(), "5:00");  // a full interval from now
        }
    }
}

TEST_F(PassiveEnergyGainTest, SpendingAtTheCapStartsAFreshInterval) {
    setup.energy = 50;
    Open();
    EXPECT_FALSE(CountdownShown());
    EXPECT_EQ(StoredGainTime(), std::nullopt);
    // An hour would be worth 12 points if it were counted from an earlier start.
    AdvanceClock(HOUR);  // time at the cap earns nothing later
    h.Step();

    play->playButton->onClick.Raise();
    EXPECT_EQ(Energy(), 45);
    // The interval begins at the moment of payment, one hour in, and not when the menu opened.
    EXPECT_EQ(StoredGainTime(), Format(Start().AddHours(1)));
    EXPECT_TRUE(CountdownShown());
    h.Step();
    ASSERT_EQ(ActiveScene(), "forest");

    // Exactly one interval passes while the menu is gone, so reopening it credits one point, 45 +
    // 1, and moves the stored start on by five minutes.
    AdvanceClock(5 * MINUTE);
    Open();
    EXPECT_EQ(Energy(), 46);
    EXPECT_EQ(StoredGainTime(), Format(Start().AddHours(1).AddMinutes(5)));
}

TEST_F(PassiveEnergyGainTest, EnergyBoughtAboveTheCapStopsRegenerationUntilBelowIt) {
    setup.energy = 45;
    Open();
    ASSERT_EQ(StoredGainTime(), Format(Start()));
    popup->Show();
    gemButton->exchangeButton->onClick.Raise();
    // The exchange adds 20 to 45 and is not cut at 50, since the cap limits only regeneration.
    EXPECT_EQ(Energy(), 65);
    EXPECT_FALSE(CountdownShown());
    EXPECT_EQ(StoredGainTime(), std::nullopt);

    AdvanceClock(HOUR);
    h.Step(10);
    EXPECT_EQ(Energy(), 65);

    // 65 - 20 = 45 falls below the cap again, so a new interval starts at this moment. The hour
    // spent above the cap is worth nothing.
    ASSERT_TRUE(energy->TrySpendResource(20));
    EXPECT_TRUE(CountdownShown());
    EXPECT_EQ(StoredGainTime(), Format(Start().AddHours(1)));
    AdvanceClock(5 * MINUTE);
    h.Step();
    EXPECT_EQ(Energy(), 46);
}

TEST_F(PassiveEnergyGainTest, CountdownShowsMinutesAndTwoDigitSeconds) {
    Open();
    const struct {
        double elapsed;
        const char* text;
        int energy;
    } cases[] = {
        {0, "5:00", 10}, {30, "4:30", 10}, {30.7, "4:29", 10}, {291, "0:09", 10}, {299, "0:01", 10},
        {300, "5:00", 11},  // the point arrives and the next interval starts
    };
    // Each time is set from the common start and does not add to the previous one. Partial seconds
    // are cut off: after 30.7 s, 269.3 s remain and show as 4:29.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elapsed);
        engine::Clock::SetOverride(Start().AddSeconds(c.elapsed).ToTimePoint());
        h.Step();
        EXPECT_EQ(Countdown(), c.text);
        EXPECT_EQ(Energy(), c.energy);
    }
}

TEST_F(PassiveEnergyGainTest, AClockSetBackGivesNothingUntilItPassesTheStartAgain) {
    Open();
    const struct {
        double offset;  // from the stored start
        int energy;
    } steps[] = {{-HOUR, 10}, {-1, 10}, {4 * MINUTE + 59, 10}, {5 * MINUTE, 11}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.offset);
        // The offsets run from an hour behind the stored start to a full interval after it, all
        // within one open menu.
        engine::Clock::SetOverride(Start().AddSeconds(s.offset).ToTimePoint());
        h.Step();
        EXPECT_EQ(Energy(), s.energy);
        if (s.offset < 0) {
            // At one second behind, 301 seconds remain until the next point, yet the display is
            // held at 5:00 and the stored start is left alone.
            EXPECT_EQ(Countdown(), "5:00");  // never more than one interval
            EXPECT_EQ(StoredGainTime(), Format(Start()));
        }
    }
}

TEST_F(PassiveEnergyGainTest, UntrustworthyStoredDates) {
    const struct {
        const char* stored;
        int energy;
        int afterOpen;
        bool warned;
    } cases[] = {
        {"not a date", 10, 10, true},
        {"15/06/2024 11:00:00", 10, 10, true},  // a culture-formatted date
        {"2024-02-30T10:00:00", 10, 10, true},  // no such day
        {"", 10, 10, true},
        {"0001-01-01T00:00:00", 0, 50, false},  // the far past
        {"9999-12-31T23:59:59", 10, 10, false},  // the far future: minutes below -2^31, no gain
        {"2024-06-15T11:00:00", 10, 22, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        StartOver();
        // Both values are written straight to the preferences before the menu opens, so it finds
        // them as if left by an earlier session.
        engine::Preferences::SetInt(ENERGY_KEY, c.energy);
        engine::Preferences::SetString(GAIN_KEY, c.stored);
        Open();
        // In the last row 12 points arrive, one hour at five minutes each. The far past is limited
        // by the cap, and the far future gives neither a gain nor a warning.
        EXPECT_EQ(Energy(), c.afterOpen);
        EXPECT_EQ(h.HasLog(engine::LogType::Warning, "is not a date; starting a new interval now"), c.warned);
        if (c.warned) {
            // A fresh interval from now, stored in the readable form.
            EXPECT_EQ(StoredGainTime(), Format(Start()));
            AdvanceClock(5 * MINUTE);
            h.Step();
            // One normal interval later a point arrives, which shows that a bad date does not stop
            // regeneration for good.
            EXPECT_EQ(Energy(), c.energy + 1);
        }
    }
}

TEST_F(PassiveEnergyGainTest, AnIntervalBelowOneMinuteCountsAsOneMinute) {
    // Zero would mean dividing by nothing and a negative value would turn gains into losses, so
    // both must fall back to one minute.
    for (int minutes : {0, -3}) {
        SCOPED_TRACE(minutes);
        StartOver();
        setup.minutePerEnergy = minutes;
        Open();
        EXPECT_TRUE(h.HasLog(engine::LogType::Error, "using 1 minute per energy"));
        AdvanceClock(3 * MINUTE + 30);
        h.Step();
        // 3.5 minutes hold three whole intervals, 10 + 3 = 13. The spare 30 seconds are dropped,
        // so the countdown starts again at a full minute.
        EXPECT_EQ(Energy(), 13);
        EXPECT_EQ(Countdown(), "1:00");
    }
}

TEST_F(PassiveEnergyGainTest, RegenerationRunsWithoutItsWidgets) {
    const struct {
        bool displayer;
        bool text;
        const char* error;
    } cases[] = {
        {false, true, "has no passiveTimerDisplayer"},
        {true, false, "found no countdown text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        StartOver();
        // One case removes the displayer and the other only its text, so each missing link is
        // reported by its own error.
        setup.withDisplayer = c.displayer;
        setup.withCountdownText = c.text;
        Open();
        EXPECT_TRUE(h.HasLog(engine::LogType::Error, c.error));
        EXPECT_EQ(StoredGainTime(), Format(Start()));
        AdvanceClock(10 * MINUTE);
        h.Step();
        // Ten minutes still give two points, so the gain does not depend on the countdown being
        // drawn.
        EXPECT_EQ(Energy(), 12);
        // Reaching the cap through a direct set, without a gain or a purchase, must also clear the
        // stored start.
        energy->SetResource(50);
        EXPECT_EQ(StoredGainTime(), std::nullopt);
    }
}
