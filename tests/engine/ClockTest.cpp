// Dates: the fixed text form, calendar arithmetic, time zones and daylight saving, the override.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "engine/Clock.h"

using engine::Clock;
using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;
using std::chrono::system_clock;

namespace {

// Fields left out are zero, so a date alone means midnight at its start.
DateTime Local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0) {
    return DateTime{year, month, day, hour, minute, second, millisecond, DateTimeKind::Local};
}

DateTime Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0) {
    return DateTime{year, month, day, hour, minute, second, millisecond, DateTimeKind::Utc};
}

// Runs a test in a given time zone (POSIX TZ rules, so no zone database is needed).
class TimeZone {
public:
    // The old value is copied into a string because the pointer from getenv may not survive the
    // setenv that follows. The variable belongs to the whole process, so the zone applies to
    // everything that runs while this object lives.
    explicit TimeZone(const char* rule) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", rule, 1);
        // Makes the C library read TZ again; conversions might otherwise keep using the previous
        // rule.
        tzset();
    }
    ~TimeZone() {
        // A variable that was not set before is removed, not set to an empty string, since an
        // empty TZ is a setting of its own.
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> old_;
};

// Central Europe: summer time from the last Sunday of March 02:00 to the last Sunday of October 03:00.
constexpr const char* CENTRAL_EUROPE = "CET-1CEST,M3.5.0,M10.5.0/3";
// Summer time that starts at midnight (first Sunday of October), so that day has no 00:00.
constexpr const char* MIDNIGHT_SHIFT = "XST3XDT,M10.1.0/0,M2.3.0/0";

class ClockTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so a frozen clock never leaks into the next test.
    void TearDown() override { Clock::SetOverride(std::nullopt); }
};

}  // namespace

TEST_F(ClockTest, FormatAndParseRoundTrip) {
    struct Case {
        DateTime time;
        std::string text;
    };
    // The cases cover the first and last year that four digits can hold, a leap day, and
    // single-digit fields that need zero padding.
    const std::vector<Case> cases = {
        {Local(2024, 2, 29, 23, 59, 59), "2024-02-29T23:59:59"},
        {Local(1, 1, 1), "0001-01-01T00:00:00"},
        {Local(9999, 12, 31, 23, 59, 59), "9999-12-31T23:59:59"},
        {Local(1970, 1, 1, 0, 0, 0), "1970-01-01T00:00:00"},
        {Local(2000, 10, 5, 7, 8, 9), "2000-10-05T07:08:09"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Clock::FormatDate(c.time), c.text);
        EXPECT_EQ(Clock::ParseDate(c.text), c.time) << c.text;
    }
    // Milliseconds are not part of the text form.
    EXPECT_EQ(Clock::FormatDate(Local(2024, 1, 2, 3, 4, 5, 678)), "2024-01-02T03:04:05");
}

TEST_F(ClockTest, ParseRejectsAnythingButTheExactForm) {
    // Several entries have the right length of 19 characters but a space, sign or letter where a
    // digit belongs, so checking the length alone is not enough. Others are well formed but name
    // no real moment, such as 29 February 2023 or hour 24.
    const std::vector<std::string> rejected = {
        "",
        "2024-01-01",
        "2024-01-01 00:00:00",
        "2024-01-01T00:00:00Z",
        "2024-01-01T00:00:00.000",
        " 2024-01-01T00:00:0",
        "2024-1-01T00:00:00 ",
        "+024-01-01T00:00:00",
        "-024-01-01T00:00:00",
        "2024-01-01T0a:00:00",
        "0000-01-01T00:00:00",
        "2024-00-10T00:00:00",
        "2024-13-01T00:00:00",
        "2023-02-29T00:00:00",
        "2024-04-31T00:00:00",
        "2024-01-01T24:00:00",
        "2024-01-01T00:60:00",
        "2024-01-01T00:00:60",
        "01/02/2024 00:00:00",
        "\xD9\xA2\xD9\xA0\xD9\xA2\xD9\xA4-01-01T00",  // Arabic-Indic digits
    };
    for (const std::string& text : rejected) EXPECT_EQ(Clock::ParseDate(text), std::nullopt) << text;
}

TEST_F(ClockTest, CalendarArithmeticCrossesMonthsYearsAndLeapDays) {
    struct Case {
        DateTime start;
        TimeSpan add;
        DateTime expected;
    };
    // The year 2000 is a leap year, so 366 days lead exactly to 1 January 2001. In the last case
    // 0.0004 s is less than half a millisecond: the time does not move, and the span itself equals
    // the zero difference checked below.
    const std::vector<Case> cases = {
        {Local(2024, 2, 28, 12), TimeSpan::FromDays(1), Local(2024, 2, 29, 12)},
        {Local(2023, 2, 28, 12), TimeSpan::FromDays(1), Local(2023, 3, 1, 12)},
        {Local(2023, 12, 31, 23, 59, 30), TimeSpan::FromSeconds(45), Local(2024, 1, 1, 0, 0, 15)},
        {Local(2024, 3, 1), TimeSpan::FromMinutes(-1), Local(2024, 2, 29, 23, 59)},
        {Local(1970, 1, 1), TimeSpan::FromMilliseconds(-1), Local(1969, 12, 31, 23, 59, 59, 999)},
        {Local(2000, 1, 1), TimeSpan::FromDays(366), Local(2001, 1, 1)},
        {Local(2024, 5, 5, 10), TimeSpan::FromSeconds(0.0004), Local(2024, 5, 5, 10)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.start + c.add, c.expected) << Clock::FormatDate(c.start);
        // Subtraction must undo the addition, including for negative spans and across the start of
        // 1970.
        EXPECT_EQ((c.expected - c.start), c.add) << Clock::FormatDate(c.start);
    }
    // One and a half days are 36 hours: midnight on 31 January becomes noon on 1 February.
    EXPECT_EQ(Local(2024, 1, 31).AddDays(1.5), Local(2024, 2, 1, 12));
    EXPECT_EQ(Local(2024, 1, 31, 15, 20).Date(), Local(2024, 1, 31));
    EXPECT_EQ(Local(2024, 6, 9).DayOfWeek(), 0);  // a Sunday
    // Days count from Sunday = 0, so this Wednesday is 3. It lies before 1970, where a plain
    // remainder of a negative day number would give a wrong weekday.
    EXPECT_EQ(Local(1969, 12, 31).DayOfWeek(), 3);
}

TEST_F(ClockTest, TimeSpanPartsAndTotals) {
    // The difference is 1 day, 1 hour, 30 minutes and 15.25 seconds. The parts give each unit's
    // remainder, while the totals express the whole span in one unit: 1530 minutes and 15.25
    // seconds are 91815.25 seconds.
    const TimeSpan span = Local(2024, 1, 2, 10, 30, 15, 250) - Local(2024, 1, 1, 9, 0, 0);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 1);
    EXPECT_EQ(span.Minutes(), 30);
    EXPECT_EQ(span.Seconds(), 15);
    EXPECT_EQ(span.Milliseconds(), 250);
    EXPECT_DOUBLE_EQ(span.TotalMinutes(), 1530.25 + 0.25 / 60);
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), 91815.25);

    // Negative spans truncate towards zero and every part carries the sign: -90.5 s is -1 minute,
    // -30 seconds and -500 milliseconds.
    const TimeSpan back = -TimeSpan::FromSeconds(90.5);
    EXPECT_EQ(back.Minutes(), -1);
    EXPECT_EQ(back.Seconds(), -30);
    EXPECT_EQ(back.Milliseconds(), -500);
    EXPECT_DOUBLE_EQ(back.TotalMinutes(), -90.5 / 60);
}

TEST_F(ClockTest, UtcAndUnixSecondsConvertBothWays) {
    struct Case {
        int64_t seconds;
        DateTime utc;
    };
    // The values include a leap day in a century year, the second before 1970, and the last second
    // of 9999, which does not fit in 32 bits.
    const std::vector<Case> cases = {
        {0, Utc(1970, 1, 1)},
        {1700000000, Utc(2023, 11, 14, 22, 13, 20)},
        {951782400, Utc(2000, 2, 29)},
        {-1, Utc(1969, 12, 31, 23, 59, 59)},
        {253402300799, Utc(9999, 12, 31, 23, 59, 59)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateTime::FromUnixSeconds(c.seconds, DateTimeKind::Utc), c.utc) << c.seconds;
        EXPECT_EQ(c.utc.ToUnixSeconds(), c.seconds);
    }
    // Half a second before 1970 belongs to the second 23:59:59 with 500 milliseconds. Rounding
    // towards zero would put it in 1970 instead.
    const auto instant = system_clock::time_point(std::chrono::milliseconds(-500));
    EXPECT_EQ(DateTime::FromTimePoint(instant, DateTimeKind::Utc), Utc(1969, 12, 31, 23, 59, 59, 500));
    EXPECT_EQ(Utc(1969, 12, 31, 23, 59, 59, 500).ToTimePoint(), instant);
}

TEST_F(ClockTest, LocalTimeFollowsTheZoneAndDaylightSaving) {
    // Must come before the conversions, which read the zone in force when they run.
    TimeZone zone(CENTRAL_EUROPE);
    EXPECT_EQ(DateTime::FromUnixSeconds(1700000000), Local(2023, 11, 14, 23, 13, 20));  // winter: UTC+1
    EXPECT_EQ(DateTime::FromUnixSeconds(1720000000), Local(2024, 7, 3, 11, 46, 40));   // summer: UTC+2
    EXPECT_EQ(Local(2024, 7, 3, 11, 46, 40).ToUnixSeconds(), 1720000000);
    EXPECT_EQ(Local(2024, 7, 3, 11, 46, 40).ToUtc(), Utc(2024, 7, 3, 9, 46, 40));
    EXPECT_EQ(Utc(2024, 7, 3, 9, 46, 40).ToLocal(), Local(2024, 7, 3, 11, 46, 40));

    // The night summer time starts is 23 hours long: calendar fields and instants differ.
    const DateTime evening = Local(2024, 3, 30, 12);
    // The result is the start of the next calendar day, strictly later than the argument: called
    // with midnight itself, it moves on to 1 April.
    const DateTime midnight = Clock::TomorrowMidnight(evening);
    EXPECT_EQ(midnight, Local(2024, 3, 31));
    EXPECT_EQ(Clock::TomorrowMidnight(midnight), Local(2024, 4, 1));
    EXPECT_EQ(evening.AddDays(1), Local(2024, 3, 31, 12));
    // Two local times subtract by their calendar fields, giving 24 hours. As instants they are
    // 11:00 UTC and 10:00 UTC the next day, which is 23 hours.
    EXPECT_EQ((Local(2024, 3, 31, 12) - evening).TotalHours(), 24);
    EXPECT_EQ((Local(2024, 3, 31, 12).ToUtc() - evening.ToUtc()).TotalHours(), 23);
    EXPECT_EQ((Local(2024, 3, 31, 12) - evening.ToUtc()).TotalHours(), 23);  // mixed kinds: instants
}

TEST_F(ClockTest, TomorrowMidnightSkipsToTheFirstTimeThatExists) {
    TimeZone zone(MIDNIGHT_SHIFT);
    // 1 October 2023 is the first Sunday of the month, when the clock jumps from 00:00 to 01:00,
    // so the day begins at 01:00. The day after has an ordinary midnight again.
    EXPECT_EQ(Clock::TomorrowMidnight(Local(2023, 9, 30, 12)), Local(2023, 10, 1, 1));
    EXPECT_EQ(Clock::TomorrowMidnight(Local(2023, 10, 1, 12)), Local(2023, 10, 2));
    // UTC times ignore the local zone and stay UTC; the last millisecond of a year leads to the
    // new year.
    EXPECT_EQ(Clock::TomorrowMidnight(Utc(2023, 12, 31, 23, 59, 59, 999)), Utc(2024, 1, 1));
}

TEST_F(ClockTest, OverrideFreezesAndAdvancesTime) {
    // With no offset, the local and UTC readings of the frozen instant have the same fields.
    TimeZone zone("UTC0");
    const auto frozen = system_clock::time_point(std::chrono::seconds(1700000000));
    Clock::SetOverride(frozen);
    EXPECT_EQ(Clock::UtcNow(), Utc(2023, 11, 14, 22, 13, 20));
    EXPECT_EQ(Clock::Now(), Local(2023, 11, 14, 22, 13, 20));

    const int64_t monotonicBefore = Clock::MonotonicMilliseconds();
    // Moves the frozen wall clock from 22:13:20 to 22:14:50.5 and the monotonic clock along with
    // it. The monotonic check uses "at least" so that real time passing in between cannot fail it.
    Clock::Advance(90.5);
    EXPECT_EQ(Clock::UtcNow(), Utc(2023, 11, 14, 22, 14, 50, 500));
    EXPECT_GE(Clock::MonotonicMilliseconds() - monotonicBefore, 90500);

    Clock::SetOverride(std::nullopt);
    const auto real = system_clock::now();
    // The clock and the system are read at slightly different moments, so a few seconds of
    // difference are allowed.
    EXPECT_LT(std::chrono::abs(Clock::NowTimePoint() - real), std::chrono::seconds(5));
    EXPECT_GE(Clock::MonotonicMilliseconds() - monotonicBefore, 90500);  // never goes back
}

// A shift moves the wall clock and lets it run on (a frozen clock stays frozen); the monotonic
// clock stays where it was, and setting an override drops the shift.
TEST_F(ClockTest, ShiftMovesTheWallClockAndKeepsItRunning) {
    const int64_t monotonicBefore = Clock::MonotonicMilliseconds();
    Clock::Shift(3600.0);
    const auto expected = system_clock::now() + std::chrono::hours(1);
    EXPECT_LT(std::chrono::abs(Clock::NowTimePoint() - expected), std::chrono::seconds(5));
    // The bound leaves room for a slow run yet would catch the shift leaking into this clock,
    // which would add 3,600,000 ms.
    EXPECT_LT(Clock::MonotonicMilliseconds() - monotonicBefore, 5000);
    // Shifts add up: an hour forward and half an hour back leave the clock 30 minutes ahead.
    Clock::Shift(-1800.0);
    EXPECT_LT(std::chrono::abs(Clock::NowTimePoint() - (system_clock::now() + std::chrono::minutes(30))),
              std::chrono::seconds(5));

    const auto frozen = system_clock::time_point(std::chrono::seconds(1700000000));
    Clock::SetOverride(frozen);
    // Exact equality shows that the 30 minutes left from the earlier shifts are gone.
    EXPECT_EQ(Clock::NowTimePoint(), frozen);
    // On a frozen clock a shift moves the fixed instant itself, by exactly one day here, so no
    // tolerance is needed.
    Clock::Shift(86400.0);
    EXPECT_EQ(Clock::NowTimePoint(), frozen + std::chrono::hours(24));

    // Clearing the override also discards the day just added, and the clock agrees with the system
    // again.
    Clock::SetOverride(std::nullopt);
    EXPECT_LT(std::chrono::abs(Clock::NowTimePoint() - system_clock::now()), std::chrono::seconds(5));
}
