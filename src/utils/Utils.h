#pragma once
#include <array>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardCoordinates.h"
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

    // Tomorrow at 09:00, local time.
    static DateTime Get9AM();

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

    // Shuffles the list in place, reseeding the engine's generator from the wall clock's second first:
    // two shuffles within one second give the same permutation.
    template <typename T>
    static void Shuffle(std::vector<T>& list) {
        Shuffle(list, 0, static_cast<int>(list.size()));
    }
    // Only the entries from start up to, not including, end.
    template <typename T>
    static void Shuffle(std::vector<T>& list, int start, int end) {
        Random::InitState(ClockSecond());
        int n = end - start;
        while (n > 1) {
            int r = Random::Range(0, n);
            --n;
            std::swap(list[static_cast<size_t>(start + r)], list[static_cast<size_t>(start + n)]);
        }
    }

    // The wall clock's current second, 0 to 59 (fixed by --seed for repeatable runs).
    static int ClockSecond();
    static std::optional<int> fixedClockSecond;

    // Neighbour directions; only slantedSides (in this order) takes part in the cover rule.
    static const std::array<Side, 8> allSides;
    static const std::array<Side, 4> straightSides;
    static const std::array<Side, 4> slantedSides;
    static const std::array<Side, 2> crossSides;
    // The diagonal neighbour of coord on the floor above (Up) or below (Down); the place (0, 0) of
    // that floor for a side that is not diagonal. The place may lie off the board or below floor 0.
    // Inline: the cover rule asks it for every tile of the board.
    static int3 SideFloor(UpDown updown, const int3& coord, Side side) {
        const int floor = coord.floor + (updown == UpDown::Up ? 1 : -1);
        const bool odd = (coord.floor & 1) != 0;
        switch (side) {
            case Side::TopRight:
                return {floor, coord.x + (odd ? 1 : 0), coord.y + (odd ? 1 : 0)};
            case Side::TopLeft:
                return {floor, coord.x + (odd ? 0 : -1), coord.y + (odd ? 1 : 0)};
            case Side::BottomRight:
                return {floor, coord.x + (odd ? 1 : 0), coord.y + (odd ? 0 : -1)};
            case Side::BottomLeft:
                return {floor, coord.x + (odd ? 0 : -1), coord.y + (odd ? 0 : -1)};
            default:
                return {floor, 0, 0};
        }
    }
    // The same x and y two floors up, or two floors down.
    static int3 UpStair(const int3& coord) { return {coord.floor + 2, coord.x, coord.y}; }
    static int3 DownStair(const int3& coord) { return {coord.floor - 2, coord.x, coord.y}; }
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
