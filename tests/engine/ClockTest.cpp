#include <memory>

#include "EngineFixture.h"
#include "platform/engine/Clip.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"

namespace {

using ClockTest = EngineTest;

TEST_F(ClockTest, CalendarFieldsAndArithmetic) {
    DateTime d(2024, 2, 29, 23, 59, 30);
    EXPECT_EQ(d.Year(), 2024);
    EXPECT_EQ(d.Month(), 2);
    EXPECT_EQ(d.Day(), 29);
    EXPECT_EQ(d.Hour(), 23);
    EXPECT_EQ(d.Second(), 30);
    DateTime next = d.AddSeconds(31);
    EXPECT_EQ(next.Month(), 3);
    EXPECT_EQ(next.Day(), 1);
    EXPECT_EQ(DateTime(1, 1, 1).ticks, 0);
    EXPECT_EQ(DateTime(2024, 1, 7).DayOfWeek(), 0);  // a Sunday
}

TEST_F(ClockTest, InjectedClockDrivesNowAndLocalOffset) {
    auto clock = std::make_shared<ManualClock>(DateTime(2026, 5, 1, 12, 0, 0), TimeSpan::FromHours(9));
    WallClock::Install(clock);
    EXPECT_EQ(DateTime::Now().Hour(), 12);
    EXPECT_EQ(DateTime::UtcNow().Hour(), 3);
    EXPECT_EQ(DateTime::Now().kind, DateTimeKind::Local);
    clock->Advance(TimeSpan::FromMinutes(90));
    EXPECT_EQ(DateTime::Now().Minute(), 30);
}

TEST_F(ClockTest, StoredBinaryFormRoundTripsEveryKind) {
    WallClock::Install(std::make_shared<ManualClock>(DateTime(2026, 5, 1), TimeSpan::FromHours(-5)));
    for (DateTimeKind kind : {DateTimeKind::Unspecified, DateTimeKind::Utc, DateTimeKind::Local}) {
        DateTime d(2026, 12, 24, 18, 30, 0, kind);
        DateTime back = DateTime::FromBinary(d.ToBinary());
        EXPECT_EQ(back.ticks, d.ticks);
        EXPECT_EQ(back.kind, kind);
    }
    EXPECT_LT(DateTime(2026, 1, 1, 0, 0, 0, DateTimeKind::Local).ToBinary(), 0);  // local times read negative
    EXPECT_EQ(DateTime().ToBinary(), 0);
}

TEST_F(ClockTest, SeededGeneratorRepeatsAndStaysInRange) {
    Random::InitState(42);
    int first[5];
    for (int& v : first) v = Random::Range(0, 100);
    Random::InitState(42);
    for (int v : first) EXPECT_EQ(Random::Range(0, 100), v);
    for (int i = 0; i < 1000; ++i) {
        int r = Random::Range(3, 7);
        EXPECT_GE(r, 3);
        EXPECT_LT(r, 7);
        float f = Random::Range(-1.f, 1.f);
        EXPECT_GE(f, -1.f);
        EXPECT_LE(f, 1.f);
    }
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST_F(ClockTest, ClipSamplesBetweenKeysAndClampsToItsLength) {
    GameObject* root = GameObject::Create("panel");
    GameObject* star = GameObject::Create("star", root);
    Clip clip("show", {ClipTrack::ScaleXY("star", {{0, 0}, {0.2f, 1.2f}, {0.3f, 1}})});
    EXPECT_FLOAT_EQ(clip.length, 0.3f);
    clip.Sample(*root, 0.1f);
    EXPECT_FLOAT_EQ(star->transform.localScale.x, 0.6f);
    clip.Sample(*root, 5);
    EXPECT_FLOAT_EQ(star->transform.localScale.y, 1);
}

}  // namespace
