/*
 * Converts between calendar dates and a count of 100-nanosecond ticks from the start of year 1,
 * and packs a moment with its kind into 64 bits. Calendar fields are worked out from the ticks
 * each time they are asked for. The current time and the local offset come from one shared clock
 * that can be replaced, and a null clock or an engine reset brings back the system's.
 */
#include "platform/engine/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/engine/Engine.h"

namespace {

// Days from 0001-01-01 to 1970-01-01, linking the Unix-based day numbers below to the ticks.
constexpr int64_t DaysTo1970 = 719162;
constexpr int64_t UnixEpochTicks = DaysTo1970 * TimeSpan::TicksPerDay;
constexpr uint64_t KindShift = 62;
constexpr int64_t TicksMask = 0x3FFF'FFFF'FFFF'FFFF;
constexpr int64_t TicksCeiling = 0x4000'0000'0000'0000;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the year before, which puts the leap day last. For
    // 1970-01-01 this gives year 1969, era 4, year of era 369 and day 306, which come to day 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    unsigned month, day;
};

Civil CivilFromDays(int64_t z) {
    // Runs the same steps backwards: day 0 becomes 719468, then era 4, year 369, day 306 and month
    // index 10, which is January 1 with the year stepped up to 1970.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp + (mp < 10 ? 3 : -9);
    return {static_cast<int>(y + (m <= 2)), m, d};
}

int64_t DaySinceEpoch(int64_t ticks) {
    int64_t days = ticks / TimeSpan::TicksPerDay;
    return days - DaysTo1970;
}

std::shared_ptr<WallClock>& InstalledClock() {
    static std::shared_ptr<WallClock> clock = std::make_shared<SystemClock>();
    return clock;
}

const bool registered = (Engine::OnReset([] { WallClock::Install(nullptr); }), true);

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind k)
    : ticks((DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + DaysTo1970) *
                TimeSpan::TicksPerDay +
            hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
            second * TimeSpan::TicksPerSecond),
      kind(k) {}

DateTime DateTime::UtcNow() {
    return {WallClock::current().UtcTicks(), DateTimeKind::Utc};
}

DateTime DateTime::Now() {
    const auto& clock = WallClock::current();
    int64_t utc = clock.UtcTicks();
    return {utc + clock.LocalOffset(utc).ticks, DateTimeKind::Local};
}

DateTime DateTime::Today() {
    return Now().Date();
}

int DateTime::Year() const {
    return CivilFromDays(DaySinceEpoch(ticks)).year;
}
int DateTime::Month() const {
    return static_cast<int>(CivilFromDays(DaySinceEpoch(ticks)).month);
}
int DateTime::Day() const {
    return static_cast<int>(CivilFromDays(DaySinceEpoch(ticks)).day);
}
int DateTime::Hour() const {
    return static_cast<int>((ticks / TimeSpan::TicksPerHour) % 24);
}
int DateTime::Minute() const {
    return static_cast<int>((ticks / TimeSpan::TicksPerMinute) % 60);
}
int DateTime::Second() const {
    return static_cast<int>((ticks / TimeSpan::TicksPerSecond) % 60);
}
// 0001-01-01 was a Monday.
int DateTime::DayOfWeek() const {
    // Adding 1 makes Sunday 0: the first day, a Monday, gives 1, and 1970-01-01 gives 719163 % 7 =
    // 4, a Thursday.
    return static_cast<int>((ticks / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const {
    return {ticks - ticks % TimeSpan::TicksPerDay, kind};
}

DateTime DateTime::ToUniversalTime() const {
    if (kind == DateTimeKind::Utc) return *this;
    // The offset at the moment itself: look it up at the local reading, then once more at the result.
    const auto& clock = WallClock::current();
    // If the offset goes from +1 to +2 hours at 01:00 UTC, local 01:30 is first read with +2,
    // giving 23:30 the day before; the offset there is +1, so the result is 00:30.
    int64_t guess = ticks - clock.LocalOffset(ticks).ticks;
    return {ticks - clock.LocalOffset(guess).ticks, DateTimeKind::Utc};
}

DateTime DateTime::ToLocalTime() const {
    // An unspecified kind is taken as UTC here, while ToUniversalTime takes it as local.
    if (kind == DateTimeKind::Local) return *this;
    return {ticks + WallClock::current().LocalOffset(ticks).ticks, DateTimeKind::Local};
}

int64_t DateTime::ToBinary() const {
    if (kind == DateTimeKind::Local) {
        // Local time is stored as UTC, so it names the same moment when read under another offset.
        int64_t utc = ToUniversalTime().ticks;
        // Near the start of year 1 the UTC value can be negative: midnight at +1 hour gives minus
        // one hour, stored as the ceiling less one hour. FromBinary recognises values within a day
        // of the ceiling and subtracts it again.
        if (utc < 0) utc += TicksCeiling;
        return static_cast<int64_t>(static_cast<uint64_t>(utc) | (uint64_t{2} << KindShift));
    }
    return static_cast<int64_t>(static_cast<uint64_t>(ticks) | (static_cast<uint64_t>(kind) << KindShift));
}

DateTime DateTime::FromBinary(int64_t data) {
    auto kindBits = static_cast<unsigned>(static_cast<uint64_t>(data) >> KindShift);
    int64_t t = data & TicksMask;
    if (kindBits & 2) {
        if (t > TicksCeiling - TimeSpan::TicksPerDay) t -= TicksCeiling;
        return DateTime(t, DateTimeKind::Utc).ToLocalTime();
    }
    return {t, kindBits == 1 ? DateTimeKind::Utc : DateTimeKind::Unspecified};
}

std::string DateTime::ToString() const {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(),
                  Minute(), Second());
    return text;
}

WallClock& WallClock::current() {
    return *InstalledClock();
}

void WallClock::Install(std::shared_ptr<WallClock> clock) {
    InstalledClock() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

int64_t SystemClock::UtcTicks() const {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return UnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
}

TimeSpan SystemClock::LocalOffset(int64_t utcTicks) const {
    std::time_t seconds = static_cast<std::time_t>((utcTicks - UnixEpochTicks) / TimeSpan::TicksPerSecond);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The offset is in seconds east of UTC, so it is positive there and is added to UTC to get
    // local time.
    return TimeSpan::FromSeconds(static_cast<double>(local.tm_gmtoff));
}

// The reading is taken as local whatever its kind: 12:00 with an offset of +2 hours is kept as
// 10:00 UTC.
ManualClock::ManualClock(DateTime localNow, TimeSpan offset_)
    : utc(localNow.ticks - offset_.ticks), offset(offset_) {}
