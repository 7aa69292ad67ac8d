// Wall-clock dates (local and UTC), time spans, the game's fixed date format and a monotonic
// clock, all with an override for tests.
#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A signed duration in whole milliseconds.
struct TimeSpan {
    int64_t milliseconds = 0;

    static constexpr TimeSpan FromMilliseconds(int64_t value) { return TimeSpan{value}; }
    // Rounded to the nearest millisecond.
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromDays(double days);

    constexpr double TotalMilliseconds() const { return static_cast<double>(milliseconds); }
    constexpr double TotalSeconds() const { return static_cast<double>(milliseconds) / 1e3; }
    constexpr double TotalMinutes() const { return static_cast<double>(milliseconds) / 6e4; }
    constexpr double TotalHours() const { return static_cast<double>(milliseconds) / 3.6e6; }
    constexpr double TotalDays() const { return static_cast<double>(milliseconds) / 8.64e7; }

    // Components of days.hours:minutes:seconds.milliseconds; each carries the span's sign.
    constexpr int Days() const { return static_cast<int>(milliseconds / 86'400'000); }
    constexpr int Hours() const { return static_cast<int>(milliseconds / 3'600'000 % 24); }
    constexpr int Minutes() const { return static_cast<int>(milliseconds / 60'000 % 60); }
    constexpr int Seconds() const { return static_cast<int>(milliseconds / 1000 % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(milliseconds % 1000); }

    friend constexpr TimeSpan operator+(TimeSpan a, TimeSpan b) { return TimeSpan{a.milliseconds + b.milliseconds}; }
    friend constexpr TimeSpan operator-(TimeSpan a, TimeSpan b) { return TimeSpan{a.milliseconds - b.milliseconds}; }
    friend constexpr TimeSpan operator-(TimeSpan a) { return TimeSpan{-a.milliseconds}; }
    friend constexpr auto operator<=>(const TimeSpan&, const TimeSpan&) = default;
};

enum class DateTimeKind : uint8_t { Local, Utc };

// A calendar date and wall-clock time (proleptic Gregorian, years 1..9999). Arithmetic works on
// the calendar fields, like a wall clock: adding a day keeps the time of day across a
// daylight-saving change. Fields are not normalised on assignment; use IsValid to check.
struct DateTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    DateTimeKind kind = DateTimeKind::Local;

    static DateTime FromTimePoint(std::chrono::system_clock::time_point time, DateTimeKind kind = DateTimeKind::Local);
    static DateTime FromUnixSeconds(int64_t seconds, DateTimeKind kind = DateTimeKind::Local);
    static DateTime FromUnixMilliseconds(int64_t milliseconds, DateTimeKind kind = DateTimeKind::Local);
    // A local time that does not exist or exists twice (daylight-saving changes) resolves as the
    // C library's mktime does. Unix values cover every year 1..9999; a time_point (nanoseconds)
    // only 1678..2261, and is clamped to that.
    int64_t ToUnixMilliseconds() const;
    int64_t ToUnixSeconds() const;
    std::chrono::system_clock::time_point ToTimePoint() const;
    DateTime ToLocal() const;
    DateTime ToUtc() const;

    DateTime AddMilliseconds(int64_t milliseconds) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddHours(double hours) const;
    DateTime AddDays(double days) const;
    // Midnight at the start of the same day.
    DateTime Date() const;
    // 0 = Sunday ... 6 = Saturday.
    int DayOfWeek() const;
    bool IsValid() const;

    friend bool operator==(const DateTime&, const DateTime&) = default;
    friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

// Same kind: difference of the calendar fields. Different kinds: difference of the instants.
TimeSpan operator-(const DateTime& a, const DateTime& b);
DateTime operator+(const DateTime& time, TimeSpan span);
DateTime operator-(const DateTime& time, TimeSpan span);

// The clock is thread-safe. Local time follows the TZ environment variable as read at first use
// (a test that changes TZ calls tzset() afterwards).
class Clock {
public:
    static std::chrono::system_clock::time_point NowTimePoint();
    static DateTime Now();
    static DateTime UtcNow();

    // Freezes wall-clock time at `now` (nullopt returns to the real clock); either drops a Shift.
    static void SetOverride(std::optional<std::chrono::system_clock::time_point> now);
    static bool HasOverride();
    // Moves time forward: the wall clock (freezing it at the real now first if not overridden)
    // and the monotonic clock, which never moves backwards.
    static void Advance(double seconds);
    // Sets the wall clock `seconds` later (earlier when negative), as a player changing the
    // device's time would: a running clock keeps running from there, a frozen one stays frozen.
    // The monotonic clock is not moved.
    static void Shift(double seconds);
    // Milliseconds since an arbitrary fixed point; unaffected by wall-clock changes.
    static int64_t MonotonicMilliseconds();

    // "yyyy-MM-ddTHH:mm:ss" with ASCII digits whatever the process locale; milliseconds dropped.
    static std::string FormatDate(const DateTime& time);
    // Exactly the FormatDate form, with a real calendar date; returns a Local time or nullopt.
    static std::optional<DateTime> ParseDate(std::string_view text);
    // 00:00 of the next calendar day (the first existing time of that day if midnight is skipped
    // by a daylight-saving change), in the kind of `time`.
    static DateTime TomorrowMidnight(const DateTime& time);
};

}  // namespace engine
