// Whole runs of the game in a window, as a player starts it, beside the least an X11 window can
// do (the floor program: map a 540 x 960 window and fill it once), run in turns with it: exec to
// the window and to the first drawn page, the CPU of the 10-20 s after the start and the peak
// memory on each place a player rests on, and the CPU of twenty taps. They need a display
// (scripts/bench gives them a virtual one) and are skipped without one.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// How the game finds its sound: the machine's own device as a player has it (on a virtual display
// usually none, which takes the longest to find), or SDL's dummy device, which opens at once and
// plays the music into nothing.
enum class Sound { Machine, Dummy, SilentServer };

// A sound server that takes the game's call and never answers, as a hung one does: the sound
// library waits half a minute before it gives up.
class SilentSoundServer {
public:
    SilentSoundServer() {
        listening = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        if (bind(listening, reinterpret_cast<sockaddr*>(&at), size) == 0 && listen(listening, 8) == 0 &&
            getsockname(listening, reinterpret_cast<sockaddr*>(&at), &size) == 0)
            address = "tcp:127.0.0.1:" + std::to_string(ntohs(at.sin_port));
    }
    ~SilentSoundServer() { close(listening); }
    std::string address;

private:
    int listening = -1;
};

// A program in its own process, stopped at the end.
class Process {
public:
    explicit Process(std::vector<std::string> args) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        started = Clock::now();
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) pid = -1;
    }
    ~Process() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool ok() const { return pid > 0; }
    Clock::time_point start() const { return started; }
    // Seconds until the process ends, looked at every millisecond; negative when it has not ended
    // within the time-out.
    double SecondsToEnd(double timeout) {
        const auto from = Clock::now();
        while (Since(from) < timeout) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                return Since(from);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return -1;
    }
    // CPU seconds the process's threads have run so far, to the nanosecond (the clock ticks of
    // /proc/PID/stat are 10 ms, as coarse as the figures asked for).
    double CpuSeconds() const {
        double total = 0;
        std::error_code ec;
        for (const auto& task :
             std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
            std::ifstream schedstat(task.path() / "schedstat");
            double ns = 0;
            if (schedstat >> ns) total += ns / 1e9;
        }
        return total;
    }
    // The largest resident memory the process has had, in MiB.
    double PeakMiB() const {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string key;
        double kib = 0;
        while (status >> key)
            if (key == "VmHWM:") status >> kib;
        return kib / 1024;
    }
    // Sleeps until the given seconds after the start.
    void SleepUntil(double secondsAfterStart) const {
        std::this_thread::sleep_until(started + std::chrono::duration_cast<Clock::duration>(
                                                    std::chrono::duration<double>(secondsAfterStart)));
    }

private:
    pid_t pid = -1;
    Clock::time_point started;
};

// The game with a fresh data folder of its own, removed at the end.
class GameRun {
public:
    GameRun(std::vector<std::string> extra, Sound sound) : folder(MakeFolder()) {
        std::vector<std::string> args{std::string(QUORLIN_BINARY_DIR) + "/quorlin", "--data-dir", folder};
        args.insert(args.end(), extra.begin(), extra.end());
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("PULSE_SERVER");
        if (sound == Sound::Dummy) setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (sound == Sound::SilentServer) {
            setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
            setenv("PULSE_SERVER", silent.address.c_str(), 1);
        }
        process.emplace(std::move(args));
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("PULSE_SERVER");
    }
    ~GameRun() {
        process.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    const Process& operator*() const { return *process; }
    const Process* operator->() const { return &*process; }
    Process* operator->() { return &*process; }

private:
    static std::string MakeFolder() {
        std::string made = (std::filesystem::temp_directory_path() / "quorlin-bench-XXXXXX").string();
        return mkdtemp(made.data()) ? made : std::string();
    }
    std::string folder;
    SilentSoundServer silent;
    std::optional<Process> process;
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
    Display11() {
        // The display may refuse for a moment while the last run's windows go.
        for (int tries = 0; tries < 20 && !display; ++tries) {
            display = XOpenDisplay(nullptr);
            if (!display) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!display) return;
        XSetErrorHandler(IgnoreXErrors);
        XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
        XSync(display, True);
    }
    ~Display11() {
        if (display) XCloseDisplay(display);
    }
    bool ok() const { return display != nullptr; }

    // Asks the watched window to close, as a window manager does when its close button is pressed.
    void Close() {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = watched;
        e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, watched, False, NoEventMask, &e);
        XFlush(display);
    }

    FirstPage Watch(const Process& run, double timeout) {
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
                Window child;
                const Window root = DefaultRootWindow(display);
                XTranslateCoordinates(display, window, root, 0, 0, &left, &top, &child);
                watched = window;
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

    // The last window the watch saw mapped, and where it lies on the screen.
    Window watched = 0;
    int left = 0, top = 0;

private:
    Display* display = nullptr;
};

const char* const noDisplay = "no display: run under a virtual one (scripts/bench does)";
const std::string floorProgram = std::string(QUORLIN_BINARY_DIR) + "/quorlin_x11_floor";

// Exec to the window mapped and to its first drawn pixel, the game's in turns with the floor's:
// the game as a player starts it (its first start, the machine's sound), and with the dummy sound
// device. The ratios are of the means.
void BM_WindowFirstPage(benchmark::State& state) {
    Display11 x;
    if (!x.ok()) {
        state.SkipWithError(noDisplay);
        return;
    }
    double floorMapped = 0, floorDrawn = 0, mapped = 0, drawn = 0, drawnDummy = 0;
    for (auto _ : state) {
        FirstPage floor, game, dummy;
        {
            Process run({floorProgram});
            floor = x.Watch(run, 20);
        }
        {
            GameRun run({}, Sound::Machine);
            game = x.Watch(*run, 20);
        }
        {
            GameRun run({}, Sound::Dummy);
            dummy = x.Watch(*run, 20);
        }
        if (floor.drawn < 0 || game.drawn < 0 || dummy.drawn < 0) {
            state.SkipWithError("a window drew nothing within 20 s");
            return;
        }
        floorMapped += floor.mapped;
        floorDrawn += floor.drawn;
        mapped += game.mapped;
        drawn += game.drawn;
        drawnDummy += dummy.drawn;
        state.SetIterationTime(game.drawn);
    }
    auto n = static_cast<double>(state.iterations());
    state.counters["floor_mapped_ms"] = 1000 * floorMapped / n;
    state.counters["floor_drawn_ms"] = 1000 * floorDrawn / n;
    state.counters["mapped_ms"] = 1000 * mapped / n;
    state.counters["drawn_ms"] = 1000 * drawn / n;
    state.counters["drawn_dummy_sound_ms"] = 1000 * drawnDummy / n;
    state.counters["mapped_x_floor"] = mapped / floorMapped;  // goal: at most 6
    state.counters["drawn_x_floor"] = drawn / floorDrawn;     // goal: at most 10
}
BENCHMARK(BM_WindowFirstPage)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The places a player rests on, each from its own start, as a player gets there. The music plays
// (the dummy sound device), as it would with a sound card.
const std::string levelEpisode = std::string(QUORLIN_SOURCE_ASSETS) + "/ep/ep_0002.json";
const std::vector<std::string> places[] = {
    {"--show-page", "MainUI"},                                              // the map
    {"--consent", "yes"},                                                   // level 1, first start
    {"--consent", "yes", "--level", levelEpisode, "--level-number", "25"},  // a level
    {"--show-page", "Themes"},                                              // the Themes page
    {"--show-page", "Decoration"},                                          // the Room page
};
constexpr double idleGoal = 0.02, peakGoal = 32;  // CPU-s in 10 s, MiB

// The CPU of the 10-20 s after the start with nothing touched, and the peak resident memory of
// those 20 s, in the default 540 x 960 window.
void BM_WindowAtRest(benchmark::State& state, size_t place) {
    Display11 x;
    if (!x.ok()) {
        state.SkipWithError(noDisplay);
        return;
    }
    for (auto _ : state) {
        GameRun run(places[place], Sound::Dummy);
        if (x.Watch(*run, 10).drawn < 0) {
            state.SkipWithError("the game drew no page within 10 s");
            return;
        }
        run->SleepUntil(10);
        double before = run->CpuSeconds();
        run->SleepUntil(20);
        double idle = run->CpuSeconds() - before, peak = run->PeakMiB();
        state.counters["idle_cpu_s"] = idle;
        state.counters["idle_of_goal"] = idle / idleGoal;
        state.counters["peak_mib"] = peak;
        state.counters["peak_of_goal"] = peak / peakGoal;
        state.SetIterationTime(20);
    }
}
BENCHMARK_CAPTURE(BM_WindowAtRest, Map, 0)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_WindowAtRest, FirstLevel, 1)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_WindowAtRest, Level, 2)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_WindowAtRest, Themes, 3)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_WindowAtRest, Room, 4)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// Twenty taps in ten seconds on the tiles of a level that has come to rest, through xdotool: the
// CPU of those ten seconds, of which the taps' animations should be all.
void BM_WindowTwentyTaps(benchmark::State& state) {
    Display11 x;
    if (!x.ok()) {
        state.SkipWithError(noDisplay);
        return;
    }
    for (auto _ : state) {
        GameRun run(places[2], Sound::Dummy);
        if (x.Watch(*run, 10).drawn < 0) {
            state.SkipWithError("the game drew no page within 10 s");
            return;
        }
        run->SleepUntil(10);
        double before = run->CpuSeconds();
        for (int i = 0; i < 20; ++i) {
            run->SleepUntil(10 + 0.5 * i);
            // Across the board's middle, five places a row.
            const int px = x.left + 90 + (i % 5) * 90, py = x.top + 330 + (i / 5) * 80;
            const std::string command = "xdotool mousemove " + std::to_string(px) + " " + std::to_string(py) +
                                        " click 1 >/dev/null 2>&1";
            if (std::system(command.c_str()) != 0) {
                state.SkipWithError("xdotool could not tap (scripts/bench installs it)");
                return;
            }
        }
        run->SleepUntil(20);
        double taps = run->CpuSeconds() - before;
        state.counters["taps_cpu_s"] = taps;
        state.counters["taps_of_goal"] = taps / 0.1;
        state.SetIterationTime(10);
    }
}
BENCHMARK(BM_WindowTwentyTaps)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// From the window manager's close to the end of the process, the window shown for two seconds on
// the map: with the machine's sound, SDL's dummy device, and a sound server that
// does not answer (the device still being looked for when the window closes).
void BM_WindowClose(benchmark::State& state) {
    Display11 x;
    if (!x.ok()) {
        state.SkipWithError(noDisplay);
        return;
    }
    const std::pair<Sound, const char*> sounds[] = {
        {Sound::Machine, "machine_sound_ms"}, {Sound::Dummy, "dummy_sound_ms"}, {Sound::SilentServer, "silent_server_ms"}};
    std::map<std::string, double> total;
    for (auto _ : state) {
        double slowest = 0;
        for (auto [sound, name] : sounds) {
            GameRun run({"--show-page", "MainUI"}, sound);
            const double drawn = x.Watch(*run, 10).drawn;
            if (drawn < 0) {
                state.SkipWithError("the game drew no page within 10 s");
                return;
            }
            run->SleepUntil(drawn + 2);
            x.Close();
            const double end = run->SecondsToEnd(60);
            if (end < 0) {
                state.SkipWithError("the game did not end within 60 s of the close");
                return;
            }
            total[name] += end;
            slowest = std::max(slowest, end);
        }
        state.SetIterationTime(slowest);
    }
    const auto n = static_cast<double>(state.iterations());
    double worst = 0;
    for (auto [sound, name] : sounds) {
        state.counters[name] = 1000 * total[name] / n;
        worst = std::max(worst, total[name] / n);
    }
    state.counters["slowest_of_goal"] = worst / 0.2;  // goal: the process ends within 0.2 s
}
BENCHMARK(BM_WindowClose)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
