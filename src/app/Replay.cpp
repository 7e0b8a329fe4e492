#include "app/Replay.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <set>

#include "platform/engine/DateTime.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace {

using json = nlohmann::ordered_json;
using Kind = PlayerInput::Kind;

const int64_t unixEpochTicks = DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc).ticks;

int64_t UnixSeconds(DateTime utc) {
    return (utc.ticks - unixEpochTicks) / TimeSpan::TicksPerSecond;
}

// The wall clock of a repeatable run: from its start it moves on with the engine's real time,
// which the fixed step of a replay makes the same in every run.
class RunClock : public WallClock {
public:
    explicit RunClock(int64_t startSeconds)
        : start(unixEpochTicks + startSeconds * TimeSpan::TicksPerSecond) {}
    int64_t UtcTicks() const override {
        return start +
               std::llround(Time::realtimeSinceStartup * static_cast<double>(TimeSpan::TicksPerSecond));
    }
    TimeSpan LocalOffset(int64_t utcTicks) const override { return system.LocalOffset(utcTicks); }

private:
    int64_t start;
    SystemClock system;
};

json Place(const PlayerInput& input) {
    return json::array({input.x, input.y});
}

const char* PointerName(Kind kind) {
    return kind == Kind::Press ? "press" : kind == Kind::Move ? "move" : "release";
}

json Line(int frame, const PlayerInput& input) {
    json line{{"frame", frame}};
    switch (input.kind) {
        case Kind::Press:
        case Kind::Move:
        case Kind::Release:
            line[PointerName(input.kind)] = Place(input);
            break;
        case Kind::Wheel:
            line["wheel"] = input.amount;
            line["at"] = Place(input);
            break;
        case Kind::Back:
            line["key"] = "Escape";
            break;
        case Kind::Text:
            line["text"] = input.amount;
            break;
        case Kind::Resize:
            line["resize"] = Place(input);
            break;
        case Kind::Pause:
            line["pause"] = input.amount != 0;
            break;
    }
    return line;
}

std::optional<std::pair<int, int>> Pair(const json& value) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() ||
        !value[1].is_number_integer())
        return std::nullopt;
    return std::pair{value[0].get<int>(), value[1].get<int>()};
}

}  // namespace

void StartRun(const RunStart& start) {
    Random::InitState(start.seed);
    WallClock::Install(std::make_shared<RunClock>(start.startSeconds));
}

RunStart SeededRun(int seed) {
    return {.seed = seed, .startSeconds = UnixSeconds(DateTime::Today().ToUniversalTime()) + seed % 86400};
}

RunStart FreshRun() {
    std::random_device device;
    return {.seed = static_cast<int>(device() & 0x7fffffff), .startSeconds = UnixSeconds(DateTime::UtcNow())};
}

bool InputRecorder::Open(const std::string& path, const RunStart& start, std::string& error) {
    out.open(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write the record " + path;
        return false;
    }
    json header{{"seed", start.seed},
                {"start", start.startSeconds},
                {"window", json::array({start.width, start.height})}};
    if (start.attended) header["player"] = true;
    if (start.ads != "off") header["ads"] = start.ads;
    Write(header.dump());
    return true;
}

void InputRecorder::Write(const std::string& line) {
    out << line << '\n';
    out.flush();  // a run that crashes keeps what led to it
}

void InputRecorder::Add(int frame, const PlayerInput& input) {
    if (input.kind == Kind::Press) {
        pending = Pending{frame, input, false, {}};
        return;
    }
    if (!pending) {
        if (input.kind != Kind::Move && input.kind != Kind::Release) Write(Line(frame, input).dump());
        return;
    }
    if (input.kind == Kind::Move) {
        pending->moved = pending->moved || input.x != pending->press.x || input.y != pending->press.y;
        pending->after.push_back({frame, input});
        return;
    }
    if (input.kind != Kind::Release) {
        pending->after.push_back({frame, input});
        return;
    }
    Pending press = std::move(*pending);
    pending.reset();
    bool tap = !press.moved && input.x == press.press.x && input.y == press.press.y;
    if (tap) {
        json line{{"frame", press.frame}, {"tap", Place(press.press)}};
        if (frame > press.frame) line["hold"] = frame - press.frame;
        Write(line.dump());
    } else {
        Write(Line(press.frame, press.press).dump());
    }
    for (auto& [at, later] : press.after)
        if (!tap || later.kind != Kind::Move) Write(Line(at, later).dump());
    if (!tap) Write(Line(frame, input).dump());
}

void InputRecorder::End(int frame) {
    if (pending) Add(frame, {Kind::Release, pending->press.x, pending->press.y});
    Write(json{{"frame", frame}, {"end", true}}.dump());
}

std::optional<InputTape> InputTape::Read(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the record " + path;
        return std::nullopt;
    }
    InputTape tape;
    std::string text;
    bool headed = false;
    for (int number = 1; std::getline(in, text); ++number) {
        auto fail = [&](const std::string& why) {
            error = path + " line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        if (text.empty()) continue;
        json line = json::parse(text, nullptr, false);
        if (!line.is_object()) return fail("not a JSON object");
        if (!headed) {
            headed = true;
            if (!line.contains("seed") || !line["seed"].is_number_integer())
                return fail("the first line must give the run's seed, {\"seed\":S}");
            tape.start.seed = line["seed"].get<int>();
            if (line.contains("start")) {
                if (!line["start"].is_number_integer()) return fail("\"start\" is not a whole number");
                tape.start.startSeconds = line["start"].get<int64_t>();
            } else {
                tape.start = SeededRun(tape.start.seed);
            }
            if (line.contains("player")) {
                if (!line["player"].is_boolean()) return fail("\"player\" is not true or false");
                tape.start.attended = line["player"].get<bool>();
            }
            if (line.contains("ads")) {
                static const std::set<std::string> fills = {"off", "ok", "fail", "nofill", "late"};
                if (!line["ads"].is_string() || !fills.contains(line["ads"].get<std::string>()))
                    return fail("\"ads\" is not one of off, ok, fail, nofill, late");
                tape.start.ads = line["ads"].get<std::string>();
            }
            if (line.contains("window")) {
                auto size = Pair(line["window"]);
                if (!size || size->first < 1 || size->second < 1)
                    return fail("\"window\" is not a size [w,h]");
                std::tie(tape.start.width, tape.start.height) = *size;
            }
            continue;
        }
        if (!line.contains("frame") || !line["frame"].is_number_integer() || line["frame"].get<int>() < 0)
            return fail("no \"frame\" of 0 or more");
        int frame = line["frame"].get<int>();
        auto add = [&](int at, PlayerInput input) { tape.inputs.push_back({at, input}); };
        auto place = [&](const char* key) { return Pair(line[key]); };
        if (line.contains("tap")) {
            auto at = place("tap");
            if (!at) return fail("\"tap\" is not a place [x,y]");
            int hold = line.value("hold", 0);
            if (hold < 0) return fail("\"hold\" is below 0");
            add(frame, {Kind::Press, at->first, at->second});
            add(frame + hold, {Kind::Release, at->first, at->second});
        } else if (line.contains("press") || line.contains("move") || line.contains("release")) {
            const char* key = line.contains("press") ? "press" : line.contains("move") ? "move" : "release";
            auto at = place(key);
            if (!at) return fail(std::string("\"") + key + "\" is not a place [x,y]");
            Kind kind = key[0] == 'p' ? Kind::Press : key[0] == 'm' ? Kind::Move : Kind::Release;
            add(frame, {kind, at->first, at->second});
        } else if (line.contains("wheel")) {
            auto at = place("at");
            if (!line["wheel"].is_number_integer() || !at)
                return fail("a wheel needs steps and \"at\":[x,y]");
            add(frame, {Kind::Wheel, at->first, at->second, line["wheel"].get<int>()});
        } else if (line.contains("key")) {
            if (line["key"] != "Escape") return fail("the only key is \"Escape\"");
            add(frame, {Kind::Back});
        } else if (line.contains("text")) {
            if (!line["text"].is_number_integer() || line["text"].get<int>() < 0)
                return fail("\"text\" is not a character's code");
            add(frame, {Kind::Text, 0, 0, line["text"].get<int>()});
        } else if (line.contains("resize")) {
            auto size = place("resize");
            if (!size || size->first < 1 || size->second < 1) return fail("\"resize\" is not a size [w,h]");
            add(frame, {Kind::Resize, size->first, size->second});
        } else if (line.contains("pause")) {
            if (!line["pause"].is_boolean()) return fail("\"pause\" is not true or false");
            add(frame, {Kind::Pause, 0, 0, line["pause"].get<bool>() ? 1 : 0});
        } else if (line.contains("end")) {
            tape.endFrame = frame;
        } else {
            return fail("no input on the line");
        }
    }
    if (!headed) {
        error = path + " is empty: a record starts with the run's seed, {\"seed\":S}";
        return std::nullopt;
    }
    // A tap's release comes later than the lines written after it; each input keeps its place
    // among those of its own frame.
    std::stable_sort(tape.inputs.begin(), tape.inputs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return tape;
}

int InputTape::LastFrame(std::optional<int> frames) const {
    constexpr int aSecond = 60;
    if (endFrame) return *endFrame;
    if (frames) return *frames;
    return (inputs.empty() ? 0 : inputs.back().first) + aSecond;
}

std::vector<PlayerInput> RunInput::ForFrame(int frame, std::vector<PlayerInput> live) {
    std::vector<PlayerInput> inputs;
    if (tape) {
        for (; next < tape->inputs.size() && tape->inputs[next].first <= frame; ++next)
            inputs.push_back(tape->inputs[next].second);
    } else {
        inputs = std::move(live);
    }
    if (recorder)
        for (const PlayerInput& input : inputs) recorder->Add(frame, input);
    return inputs;
}
