// Calendar arithmetic on day numbers, local time through the C library, and the test override.
#include "engine/Clock.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <mutex>

namespace engine {

namespace {

using SystemClock = std::chrono::system_clock;

// Converts calendar fields to a single count of milliseconds and back, so that adding to dates and
// subtracting them is integer arithmetic. UTC values need nothing more; local ones also pass
// through mktime and localtime_r, with the plain calendar reading as fallback when those fail. The
// clock functions share one state behind a mutex: an optional frozen time, an offset for the
// running wall clock and another for the monotonic clock. Text dates have a fixed 19-character
// form, written with clamped fields and read back with strict checks.
constexpr int64_t MS_PER_SECOND = 1000;
constexpr int64_t MS_PER_DAY = 86'400'000;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
constexpr int64_t DaysFromCivil(int64_t year, int month, int day) {
    // Years are counted from March, which puts the leap day at the very end; January and February
    // therefore belong to the year before. 1970-01-01 is handled as day 306 of the year 1969.
    year -= month <= 2;
    // Subtracting 399 makes the division round down for negative years: year -1 falls in era -1,
    // not era 0.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    // From March on, month lengths repeat in groups of five that add up to 153 days, so this
    // formula gives the days before a month without a table.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For
    // 1970-01-01 the sum is 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

// The inverse of DaysFromCivil, using the same eras and the same years starting in March.
constexpr Civil CivilFromDays(int64_t days) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days passed so far, so that dividing by 365 gives the year. Day 1460, the
    // leap day ending the fourth year, becomes 1459 and stays in year 3 instead of opening year 4.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February go back to the calendar year that DaysFromCivil took them from.
    return {static_cast<int>(yearOfEra + era * 400 + (month <= 2)), month, day};
}

// Division rounding down, where C++ rounds toward zero. Times before 1970 depend on it: -1 ms is
// day -1 with 86,399,999 ms left, which is 1969-12-31 23:59:59.999.
constexpr int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, as it indexes the table; IsValid tests it before calling.
int DaysInMonth(int year, int month) {
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : DAYS[month - 1];
}

// Milliseconds since 1970-01-01 00:00 of the calendar fields, read as if they were UTC.
int64_t CalendarMilliseconds(const DateTime& t) {
    const int64_t days = DaysFromCivil(t.year, t.month, t.day);
    return days * MS_PER_DAY + ((t.hour * 60 + t.minute) * 60 + t.second) * MS_PER_SECOND + t.millisecond;
}

DateTime FromCalendarMilliseconds(int64_t milliseconds, DateTimeKind kind) {
    const int64_t days = FloorDiv(milliseconds, MS_PER_DAY);
    int64_t rest = milliseconds - days * MS_PER_DAY;
    const Civil civil = CivilFromDays(days);
    DateTime t;
    t.year = civil.year;
    t.month = civil.month;
    t.day = civil.day;
    t.hour = static_cast<int>(rest / 3'600'000);
    rest %= 3'600'000;
    t.minute = static_cast<int>(rest / 60'000);
    rest %= 60'000;
    t.second = static_cast<int>(rest / 1000);
    t.millisecond = static_cast<int>(rest % 1000);
    t.kind = kind;
    return t;
}

// NaN and infinities become 0. Other values are held within 9.0e18, just under the int64_t maximum
// of about 9.22e18, because llround has no defined result beyond that range. Halves round away
// from zero.
int64_t RoundedMilliseconds(double value) {
    if (!std::isfinite(value)) return 0;
    constexpr double LIMIT = 9.0e18;
    if (value > LIMIT) return static_cast<int64_t>(LIMIT);
    if (value < -LIMIT) return static_cast<int64_t>(-LIMIT);
    return std::llround(value);
}

// POSIX does not require localtime_r to read TZ by itself, so the zone is loaded once before the
// first conversion.
void EnsureTimeZone() {
    static std::once_flag once;
    std::call_once(once, [] { tzset(); });
}

// std::tm has no milliseconds, so callers carry them separately.
std::tm LocalFields(const DateTime& t) {
    std::tm fields{};
    fields.tm_year = t.year - 1900;
    fields.tm_mon = t.month - 1;
    fields.tm_mday = t.day;
    fields.tm_hour = t.hour;
    fields.tm_min = t.minute;
    fields.tm_sec = t.second;
    fields.tm_isdst = -1;  // let the C library decide whether daylight saving applies
    fields.tm_wday = -1;   // set by mktime on success; its -1 return is also a valid time
    return fields;
}

DateTime FromLocalSeconds(std::time_t seconds, int millisecond) {
    EnsureTimeZone();
    std::tm fields{};
    if (localtime_r(&seconds, &fields) == nullptr) {
        // If the C library cannot convert the value, the UTC fields are returned, marked Local.
        return FromCalendarMilliseconds(static_cast<int64_t>(seconds) * MS_PER_SECOND + millisecond, DateTimeKind::Local);
    }
    DateTime t;
    t.year = fields.tm_year + 1900;
    t.month = fields.tm_mon + 1;
    t.day = fields.tm_mday;
    t.hour = fields.tm_hour;
    t.minute = fields.tm_min;
    t.second = fields.tm_sec;
    t.millisecond = millisecond;
    t.kind = DateTimeKind::Local;
    return t;
}

// The mutex guards the other three fields. wallOffset counts only while there is no override, and
// monotonicOffset only grows.
struct ClockState {
    std::mutex mutex;
    std::optional<SystemClock::time_point> override;
    int64_t monotonicOffset = 0;
    int64_t wallOffset = 0;  // milliseconds added to the running real clock by Shift
};

ClockState& State() {
    static ClockState state;
    return state;
}

// Parses exactly `count` ASCII digits; from_chars alone would accept a sign.
bool ParseDigits(std::string_view text, size_t at, size_t count, int& value) {
    // The caller must make sure that the range lies inside the text; ParseDate does so by checking
    // the length first.
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return std::from_chars(text.data() + at, text.data() + at + count, value).ec == std::errc();
}

// Out-of-range fields are clamped so the text always has the fixed shape.
void AppendDigits(std::string& out, int value, int count) {
    value = std::clamp(value, 0, count == 4 ? 9999 : 99);
    char digits[8];
    // Digits are filled in from the last one, which leaves leading zeros: 7 with a count of 2
    // gives "07".
    for (int i = count - 1; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(digits, static_cast<size_t>(count));
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) { return TimeSpan{RoundedMilliseconds(seconds * 1e3)}; }
TimeSpan TimeSpan::FromMinutes(double minutes) { return TimeSpan{RoundedMilliseconds(minutes * 6e4)}; }
TimeSpan TimeSpan::FromHours(double hours) { return TimeSpan{RoundedMilliseconds(hours * 3.6e6)}; }
TimeSpan TimeSpan::FromDays(double days) { return TimeSpan{RoundedMilliseconds(days * 8.64e7)}; }

DateTime DateTime::FromTimePoint(SystemClock::time_point time, DateTimeKind kind) {
    return FromUnixMilliseconds(
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count(), kind);
}

DateTime DateTime::FromUnixSeconds(int64_t seconds, DateTimeKind kind) {
    return FromUnixMilliseconds(seconds * MS_PER_SECOND, kind);
}

DateTime DateTime::FromUnixMilliseconds(int64_t milliseconds, DateTimeKind kind) {
    if (kind == DateTimeKind::Utc) return FromCalendarMilliseconds(milliseconds, DateTimeKind::Utc);
    // Rounding down keeps the millisecond part within 0 to 999 before 1970 too: -1 ms is second -1
    // plus 999 ms.
    const int64_t seconds = FloorDiv(milliseconds, MS_PER_SECOND);
    return FromLocalSeconds(static_cast<std::time_t>(seconds), static_cast<int>(milliseconds - seconds * MS_PER_SECOND));
}

int64_t DateTime::ToUnixMilliseconds() const {
    if (kind == DateTimeKind::Utc) return CalendarMilliseconds(*this);
    EnsureTimeZone();
    std::tm fields = LocalFields(*this);
    const std::time_t seconds = std::mktime(&fields);
    // tm_wday is still -1 only if mktime failed. The fields are then read as UTC, matching the
    // fallback in FromLocalSeconds.
    if (fields.tm_wday < 0) return CalendarMilliseconds(*this);
    return static_cast<int64_t>(seconds) * MS_PER_SECOND + millisecond;
}

int64_t DateTime::ToUnixSeconds() const { return FloorDiv(ToUnixMilliseconds(), MS_PER_SECOND); }

SystemClock::time_point DateTime::ToTimePoint() const {
    using Milliseconds = std::chrono::milliseconds;
    // The clock's own limits, cut to milliseconds and moved in by one, so that converting a
    // clamped value back cannot overflow.
    constexpr auto LOWEST = std::chrono::duration_cast<Milliseconds>(SystemClock::duration::min()).count() + 1;
    constexpr auto HIGHEST = std::chrono::duration_cast<Milliseconds>(SystemClock::duration::max()).count() - 1;
    const int64_t milliseconds = std::clamp<int64_t>(ToUnixMilliseconds(), LOWEST, HIGHEST);
    return SystemClock::time_point(std::chrono::duration_cast<SystemClock::duration>(Milliseconds(milliseconds)));
}

DateTime DateTime::ToLocal() const {
    return kind == DateTimeKind::Local ? *this : FromUnixMilliseconds(ToUnixMilliseconds(), DateTimeKind::Local);
}
DateTime DateTime::ToUtc() const {
    return kind == DateTimeKind::Utc ? *this : FromUnixMilliseconds(ToUnixMilliseconds(), DateTimeKind::Utc);
}

// The other Add methods and both span operators end up here. Passing through one number carries
// overflow into the larger fields: 23:59:59.500 plus 600 ms is 00:00:00.100 on the next day. The
// time zone is not consulted.
DateTime DateTime::AddMilliseconds(int64_t milliseconds) const {
    return FromCalendarMilliseconds(CalendarMilliseconds(*this) + milliseconds, kind);
}
DateTime DateTime::AddSeconds(double seconds) const { return *this + TimeSpan::FromSeconds(seconds); }
DateTime DateTime::AddMinutes(double minutes) const { return *this + TimeSpan::FromMinutes(minutes); }
DateTime DateTime::AddHours(double hours) const { return *this + TimeSpan::FromHours(hours); }
DateTime DateTime::AddDays(double days) const { return *this + TimeSpan::FromDays(days); }

DateTime DateTime::Date() const {
    DateTime midnight = *this;
    midnight.hour = midnight.minute = midnight.second = midnight.millisecond = 0;
    return midnight;
}

int DateTime::DayOfWeek() const {
    const int64_t days = DaysFromCivil(year, month, day);  // 1970-01-01 was a Thursday
    // The remainder of a negative number is negative in C++, so days before -4 take the second
    // form. Day -5, 1969-12-27, gives 0 + 6, a Saturday.
    return static_cast<int>(days >= -4 ? (days + 4) % 7 : (days + 5) % 7 + 6);
}

bool DateTime::IsValid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
           hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59 &&
           millisecond >= 0 && millisecond <= 999;
}

TimeSpan operator-(const DateTime& a, const DateTime& b) {
    // Two local noons on consecutive days are 24 hours apart here even if daylight saving changed
    // between them.
    if (a.kind == b.kind) return TimeSpan{CalendarMilliseconds(a) - CalendarMilliseconds(b)};
    return TimeSpan{a.ToUnixMilliseconds() - b.ToUnixMilliseconds()};
}

DateTime operator+(const DateTime& time, TimeSpan span) { return time.AddMilliseconds(span.milliseconds); }
DateTime operator-(const DateTime& time, TimeSpan span) { return time.AddMilliseconds(-span.milliseconds); }

SystemClock::time_point Clock::NowTimePoint() {
    ClockState& state = State();
    {
        std::lock_guard lock(state.mutex);
        if (state.override) return *state.override;
        return SystemClock::now() + std::chrono::milliseconds(state.wallOffset);
    }
}

DateTime Clock::Now() { return DateTime::FromTimePoint(NowTimePoint(), DateTimeKind::Local); }
DateTime Clock::UtcNow() { return DateTime::FromTimePoint(NowTimePoint(), DateTimeKind::Utc); }

void Clock::SetOverride(std::optional<SystemClock::time_point> now) {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    state.override = now;
    // The monotonic offset is kept, since dropping it would make that clock jump back.
    state.wallOffset = 0;
}

bool Clock::HasOverride() {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    return state.override.has_value();
}

void Clock::Advance(double seconds) {
    const int64_t milliseconds = RoundedMilliseconds(seconds * 1e3);
    // Negative, NaN and infinite input is ignored, as is anything that rounds to zero, such as
    // 0.0004 seconds.
    if (milliseconds <= 0) return;
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.override) state.override = SystemClock::now();
    *state.override += std::chrono::milliseconds(milliseconds);
    state.monotonicOffset += milliseconds;
}

void Clock::Shift(double seconds) {
    // Negative values are allowed here, and repeated shifts add up.
    const int64_t milliseconds = RoundedMilliseconds(seconds * 1e3);
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.override) *state.override += std::chrono::milliseconds(milliseconds);
    else state.wallOffset += milliseconds;
}

int64_t Clock::MonotonicMilliseconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    int64_t offset;
    {
        ClockState& state = State();
        std::lock_guard lock(state.mutex);
        offset = state.monotonicOffset;
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count() + offset;
}

std::string Clock::FormatDate(const DateTime& time) {
    std::string text;
    text.reserve(19);
    AppendDigits(text, time.year, 4);
    text += '-';
    AppendDigits(text, time.month, 2);
    text += '-';
    AppendDigits(text, time.day, 2);
    text += 'T';
    AppendDigits(text, time.hour, 2);
    text += ':';
    AppendDigits(text, time.minute, 2);
    text += ':';
    AppendDigits(text, time.second, 2);
    return text;
}

std::optional<DateTime> Clock::ParseDate(std::string_view text) {
    // The length is tested first, which makes the fixed positions below valid. It also rejects a
    // trailing zone letter or fraction.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    DateTime t;
    if (!ParseDigits(text, 0, 4, t.year) || !ParseDigits(text, 5, 2, t.month) || !ParseDigits(text, 8, 2, t.day) ||
        !ParseDigits(text, 11, 2, t.hour) || !ParseDigits(text, 14, 2, t.minute) ||
        !ParseDigits(text, 17, 2, t.second)) {
        return std::nullopt;
    }
    // Digits alone can still form an impossible date, such as 2023-02-29.
    if (!t.IsValid()) return std::nullopt;
    return t;
}

DateTime Clock::TomorrowMidnight(const DateTime& time) {
    // Adding one to the day number takes care of month and year ends: 2023-12-31 leads to
    // 2024-01-01.
    const Civil next = CivilFromDays(DaysFromCivil(time.year, time.month, time.day) + 1);
    DateTime midnight;
    midnight.year = next.year;
    midnight.month = next.month;
    midnight.day = next.day;
    midnight.kind = time.kind;
    if (time.kind == DateTimeKind::Utc) return midnight;
    // mktime moves a skipped midnight forward to the first time that exists.
    EnsureTimeZone();
    std::tm fields = LocalFields(midnight);
    const std::time_t seconds = std::mktime(&fields);
    if (fields.tm_wday < 0) return midnight;
    // The fields are read back from the instant, as the day's first existing time may be later
    // than 00:00.
    return FromLocalSeconds(seconds, 0);
}

}  // namespace engine
