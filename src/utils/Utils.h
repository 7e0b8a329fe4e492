#pragma once
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"

namespace Pellic::Utils {

class Utils {
public:
    // Ends once condition has held on consecutive frames for more than delay seconds (smoothed real
    // time); with delay 0, on the frame after the first frame on which it holds. A frame on which
    // it is false starts the count again.
    static Routine WaitFor(std::function<bool()> condition, float delay);

    // The daily bonuses reset once a local day at this hour.
    static constexpr int dailyResetHour = 9;
    // The next daily reset after now: today at 09:00 local time while that is still to come, else
    // tomorrow at 09:00. A bonus taken at 02:57 comes back the same morning, not a day later.
    static DateTime Get9AM();
    // The reset hour as the pages show it, "09:00".
    static std::string DailyResetTime();

    // The device reports some internet reachability.
    static bool IsNetwrokAvailable();

    // An interface element lies under the pointer (elements on the "Ignore Raycast" layer do not count).
    static bool IsPointerOverObject();

    // "_kr" on a Korean device, else "".
    static std::string GetISOLanguage();

    // One element picked uniformly with the engine's generator; none for an empty collection.
    template <typename Collection>
    static auto GetRandom(const Collection& collection)
        -> std::optional<std::decay_t<decltype(*std::begin(collection))>> {
        auto count = static_cast<int>(std::distance(std::begin(collection), std::end(collection)));
        if (count == 0) return std::nullopt;
        auto it = std::begin(collection);
        std::advance(it, Random::Range(0, count));
        return *it;
    }

    // The wall clock's current second, 0 to 59 (fixed by --seed for repeatable runs).
    static int ClockSecond();
    static std::optional<int> fixedClockSecond;
};

class EasingFunctions {
public:
    static float easeInOutQuad(float t) { return t < 0.5f ? 2 * t * t : (4 - 2 * t) * t - 1; }
};

class TransformEx {
public:
    // Destroys every child of node, from the last to the first.
    static void Clear(Transform& node);
    // The same, keeping the children named exclude.
    static void Clear(Transform& node, const std::string& exclude);
    // Local position zero, rotation zero, scale one.
    static void Init(Transform& node);
};

// An unordered pair of strings.
struct Pair {
    std::string a, b;
    bool operator==(const Pair& o) const { return (a == o.a && b == o.b) || (a == o.b && b == o.a); }
};

}  // namespace Pellic::Utils

template <>
struct std::hash<Pellic::Utils::Pair> {
    size_t operator()(const Pellic::Utils::Pair& p) const noexcept {
        return std::hash<std::string>{}(p.a) + std::hash<std::string>{}(p.b);
    }
};
