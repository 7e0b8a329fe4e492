// Whole runs of the game in a window, as a player starts it: exec to the window and to the first
// drawn page, the CPU of ten idle seconds on the level map, and the peak memory of a level in
// play. They need a display (scripts/bench gives them a virtual one) and are skipped without one.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The game in its own process with a fresh data folder; stopped and cleaned up at the end.
class GameRun {
public:
    explicit GameRun(std::vector<std::string> extra) {
        folder = (std::filesystem::temp_directory_path() / "quorlin-bench-XXXXXX").string();
        if (!mkdtemp(folder.data())) return;
        std::vector<std::string> args{std::string(QUORLIN_BINARY_DIR) + "/quorlin", "--data-dir", folder};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // No sound device is wanted, and none may block the start.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        started = Clock::now();
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) pid = -1;
    }
    ~GameRun() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    bool ok() const { return pid > 0; }
    Clock::time_point start() const { return started; }
    // User and system CPU seconds the game has used so far.
    double CpuSeconds() const {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        std::string field;
        double utime = 0, stime = 0;
        for (int i = 3; i <= 15 && rest >> field; ++i) {
            if (i == 14) utime = std::stod(field);
            if (i == 15) stime = std::stod(field);
        }
        return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    // The largest resident memory the game has had, in MiB.
    double PeakMiB() const {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string key;
        double kib = 0;
        while (status >> key)
            if (key == "VmHWM:") status >> kib;
        return kib / 1024;
    }

private:
    std::string folder;
    pid_t pid = -1;
    Clock::time_point started;
};

int IgnoreXErrors(Display*, XErrorEvent*) {
    return 0;  // the window may go away while it is looked at
}

// Seconds from the exec to the game's window being mapped, and to its first pixel that is not
// black (the first drawn page); negative when it did not come within the time-out.
struct FirstPage {
    double mapped = -1, drawn = -1;
};

class Display11 {
public:
    Display11() : display(XOpenDisplay(nullptr)) {
        if (!display) return;
        XSetErrorHandler(IgnoreXErrors);
        XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
        XSync(display, True);
    }
    ~Display11() {
        if (display) XCloseDisplay(display);
    }
    bool ok() const { return display != nullptr; }

    FirstPage Watch(const GameRun& run, double timeout) {
        FirstPage seen;
        Window window = 0;
        int width = 0, height = 0;
        while (Since(run.start()) < timeout && seen.drawn < 0) {
            while (XPending(display)) {
                XEvent e;
                XNextEvent(display, &e);
                // The game's window is the last one mapped: the graphics library maps and drops
                // others while it looks at what the display can do.
                XWindowAttributes a;
                if (e.type == MapNotify && XGetWindowAttributes(display, e.xmap.window, &a) && a.width > 16 &&
                    a.height > 16) {
                    window = e.xmap.window;
                    if (seen.mapped < 0) seen.mapped = Since(run.start());
                    width = a.width;
                    height = a.height;
                }
            }
            if (window && width > 16 && height > 16) {
                // The middle of the window, as the screen shows it: every page has something there.
                int left = 0, top = 0;
                Window child;
                const Window root = DefaultRootWindow(display);
                XTranslateCoordinates(display, window, root, 0, 0, &left, &top, &child);
                XImage* image = XGetImage(display, root, left + width / 2 - 8, top + height / 2 - 8, 16, 16,
                                          AllPlanes, ZPixmap);
                if (image) {
                    for (int y = 0; y < 16 && seen.drawn < 0; ++y)
                        for (int x = 0; x < 16; ++x)
                            if ((XGetPixel(image, x, y) & 0xffffff) != 0) {
                                seen.drawn = Since(run.start());
                                break;
                            }
                    XDestroyImage(image);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return seen;
    }

private:
    Display* display;
};

const char* const noDisplay = "no display: run under a virtual one (scripts/bench does)";

void BM_WindowFirstPage(benchmark::State& state) {
    Display11 x;
    if (!x.ok()) {
        state.SkipWithError(noDisplay);
        return;
    }
    double mapped = 0, drawn = 0;
    for (auto _ : state) {
        GameRun run({});
        FirstPage seen = x.Watch(run, 20);
        if (!run.ok() || seen.drawn < 0) {
            state.SkipWithError("the game drew no page within 20 s");
            return;
        }
        mapped += seen.mapped;
        drawn += seen.drawn;
        state.SetIterationTime(seen.drawn);
    }
    auto n = static_cast<double>(state.iterations());
    state.counters["mapped_ms"] = 1000 * mapped / n;
    state.counters["drawn_ms"] = 1000 * drawn / n;
}
BENCHMARK(BM_WindowFirstPage)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The level map left alone: the game should sleep until something happens.
void BM_WindowIdleOnMap(benchmark::State& state) {
    Display11 x;
    if (!x.ok()) {
        state.SkipWithError(noDisplay);
        return;
    }
    for (auto _ : state) {
        GameRun run({"--show-page", "MainUI"});
        if (!run.ok() || x.Watch(run, 20).drawn < 0) {
            state.SkipWithError("the game drew no page within 20 s");
            return;
        }
        // The start-up and the page change settle, and the endless motions' few seconds for a
        // player who just came end.
        std::this_thread::sleep_for(std::chrono::seconds(8));
        double before = run.CpuSeconds();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        state.counters["idle_cpu_s_per_10s"] = run.CpuSeconds() - before;
        state.SetIterationTime(10);
    }
}
BENCHMARK(BM_WindowIdleOnMap)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// A first run starts level 1 at once; the peak over twelve seconds of it on screen.
void BM_WindowPeakMemoryInPlay(benchmark::State& state) {
    Display11 x;
    if (!x.ok()) {
        state.SkipWithError(noDisplay);
        return;
    }
    for (auto _ : state) {
        GameRun run({});
        std::this_thread::sleep_for(std::chrono::seconds(12));
        state.counters["peak_rss_mib"] = run.PeakMiB();
        state.SetIterationTime(12);
    }
}
BENCHMARK(BM_WindowPeakMemoryInPlay)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
