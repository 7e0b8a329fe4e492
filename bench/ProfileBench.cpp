#include <benchmark/benchmark.h>
#include <fcntl.h>

#include <random>

#include "tests/TempFolder.h"
#include "tests/profile/SavingChild.h"

namespace {

// One save of a profile that has played a thousand levels: done at every page change.
void BM_SaveProfile(benchmark::State& state) {
    TempFolder folder;
    UserProfile profile;
    SavingChild::Fill(profile, 1);
    for (int level = 1; level <= 1000; ++level) profile.SetStars(level, 3);
    SavingChild::Load(folder.path);
    for (auto _ : state) UserProfileUtils::WriteProfileOnDevice(profile);
}
BENCHMARK(BM_SaveProfile)->Unit(benchmark::kMillisecond);

// Kills a saving process at random moments many times over; reports how often a load was whole
// (it must always be) and how often the kill had damaged the newest file.
void BM_KillWhileSaving(benchmark::State& state) {
    const int kills = static_cast<int>(state.range(0));
    std::mt19937 random(std::random_device{}());
    int whole = 0, fromPrevious = 0, broken = 0;
    for (auto _ : state) {
        TempFolder folder;
        UserProfile first;
        SavingChild::Fill(first, 1);
        SavingChild::Load(folder.path);
        UserProfileUtils::WriteProfileOnDevice(first);
        for (int round = 0; round < kills; ++round) {
            int report[2];
            if (pipe(report) != 0) return state.SkipWithError("pipe");
            pid_t child = SavingChild::Start(folder.path, report[1]);
            close(report[1]);
            int finished = 0;
            if (read(report[0], &finished, sizeof finished) != static_cast<ssize_t>(sizeof finished))
                return state.SkipWithError("the saving process did not save");
            usleep(std::uniform_int_distribution<useconds_t>(0, 4000)(random));
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            for (int g = 0; read(report[0], &g, sizeof g) == static_cast<ssize_t>(sizeof g);) finished = g;
            close(report[0]);
            EncryptedPrefsStore::Source source{};
            int g = SavingChild::WholeGeneration(SavingChild::Load(folder.path, &source));
            if (g == finished || g == finished + 1)
                ++whole;
            else
                ++broken;
            if (source == EncryptedPrefsStore::Source::Previous) ++fromPrevious;
        }
    }
    state.counters["whole"] = whole;
    state.counters["from_previous"] = fromPrevious;
    state.counters["broken"] = broken;
    if (broken > 0) state.SkipWithError("a load after a kill was not a whole profile");
}
BENCHMARK(BM_KillWhileSaving)->Arg(500)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
