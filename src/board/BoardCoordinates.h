#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

// One board place. Odd floors sit half a cell right and up, so a tile overlaps four places on
// each neighbouring floor and one place two floors away.
struct int3 {
    int x = 0;
    int y = 0;
    int floor = 0;

    constexpr int3() = default;
    constexpr int3(int floor_, int x_, int y_) : x(x_), y(y_), floor(floor_) {}

    constexpr bool operator==(const int3&) const = default;
    // "(2,3, 4)" for floor 2, x 3, y 4: the stored form in names and logs keeps this spacing.
    std::string ToString() const {
        return "(" + std::to_string(floor) + "," + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
};

inline std::ostream& operator<<(std::ostream& out, const int3& p) {
    return out << p.ToString();
}

// The floor takes no part in the hash: places stacked above one another share a bucket.
template <>
struct std::hash<int3> {
    size_t operator()(const int3& p) const noexcept { return static_cast<size_t>(p.x + p.y); }
};

enum class Side : int {
    Null = 0,
    Top = 1,
    Bottom = 2,
    Right = 3,
    Left = 4,
    TopRight = 5,
    TopLeft = 6,
    BottomRight = 7,
    BottomLeft = 8,
};

enum class UpDown : int { Up = 0, Down = 1 };

// Neighbour directions, in this order (the cover rule walks its own diagonals, BoardRules::diagonalSides).
inline constexpr std::array<Side, 8> allSides = {Side::Top,         Side::TopRight, Side::Right,
                                                 Side::BottomRight, Side::Bottom,   Side::BottomLeft,
                                                 Side::Left,        Side::TopLeft};
inline constexpr std::array<Side, 4> straightSides = {Side::Top, Side::Bottom, Side::Right, Side::Left};
inline constexpr std::array<Side, 2> crossSides = {Side::Top, Side::Right};
