#pragma once
#include <cstdint>
#include <memory>
#include <string>

// A span of time in ticks of 100 ns.
struct TimeSpan {
    int64_t ticks = 0;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;
    static constexpr TimeSpan FromSeconds(double s) { return {static_cast<int64_t>(s * TicksPerSecond)}; }
    static constexpr TimeSpan FromMinutes(double m) { return FromSeconds(m * 60); }
    static constexpr TimeSpan FromHours(double h) { return FromSeconds(h * 3600); }
    static constexpr TimeSpan FromDays(double d) { return FromSeconds(d * 86400); }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
    constexpr double TotalMinutes() const { return TotalSeconds() / 60; }
    constexpr double TotalHours() const { return TotalSeconds() / 3600; }
    constexpr double TotalDays() const { return TotalSeconds() / 86400; }
    constexpr auto operator<=>(const TimeSpan&) const = default;
};

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

// A calendar date and time: ticks of 100 ns since 0001-01-01 00:00 and the kind of clock they are on.
struct DateTime {
    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

    constexpr DateTime() = default;
    constexpr DateTime(int64_t t, DateTimeKind k) : ticks(t), kind(k) {}
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    // Wall clock readings, through the injectable clock.
    static DateTime Now();     // local
    static DateTime UtcNow();  // universal
    static DateTime Today();   // local, at midnight
    static DateTime MinValue() { return {}; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int DayOfWeek() const;  // 0 = Sunday
    DateTime Date() const;  // midnight of the same day, same kind

    DateTime Add(TimeSpan span) const { return {ticks + span.ticks, kind}; }
    DateTime AddDays(double d) const { return Add(TimeSpan::FromDays(d)); }
    DateTime AddHours(double h) const { return Add(TimeSpan::FromHours(h)); }
    DateTime AddMinutes(double m) const { return Add(TimeSpan::FromMinutes(m)); }
    DateTime AddSeconds(double s) const { return Add(TimeSpan::FromSeconds(s)); }

    DateTime ToUniversalTime() const;  // Local is converted; Unspecified is taken as local
    DateTime ToLocalTime() const;      // Utc is converted; Unspecified is taken as universal

    // The signed 64-bit stored form: ticks in the low 62 bits, the kind in the top two. A local time
    // is stored as universal ticks so that it reads back correctly in another time zone.
    int64_t ToBinary() const;
    static DateTime FromBinary(int64_t data);

    std::string ToString() const;  // "yyyy-MM-dd HH:mm:ss", for tools and debugging

    TimeSpan operator-(const DateTime& o) const { return {ticks - o.ticks}; }
    DateTime operator+(TimeSpan s) const { return Add(s); }
    bool operator==(const DateTime& o) const { return ticks == o.ticks; }
    auto operator<=>(const DateTime& o) const { return ticks <=> o.ticks; }
};

// The source of wall clock readings. Tests install a clock they control.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual int64_t UtcTicks() const = 0;
    // Offset of local time from universal time at the given universal moment.
    virtual TimeSpan LocalOffset(int64_t utcTicks) const = 0;

    static WallClock& current();
    // Replaces the clock; nullptr restores the system clock. The engine's reset restores it too.
    static void Install(std::shared_ptr<WallClock> clock);
};

class SystemClock : public WallClock {
public:
    int64_t UtcTicks() const override;
    TimeSpan LocalOffset(int64_t utcTicks) const override;
};

// A clock standing still at a set moment with a fixed local offset; Advance moves it on.
class ManualClock : public WallClock {
public:
    ManualClock(DateTime localNow, TimeSpan offset = {});
    int64_t UtcTicks() const override { return utc; }
    TimeSpan LocalOffset(int64_t) const override { return offset; }
    void SetLocal(DateTime localNow) { utc = localNow.ticks - offset.ticks; }
    void Advance(TimeSpan span) { utc += span.ticks; }

private:
    int64_t utc;
    TimeSpan offset;
};
