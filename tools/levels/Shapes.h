#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Symmetric pictures on a grid of cells, the building blocks of generated layouts. Every shape is
// mirror-symmetric left to right.

struct Mask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> cells;  // row by row from the bottom

    Mask() = default;
    Mask(int width, int height)
        : width(width), height(height), cells(static_cast<size_t>(width * height), 0) {}
    bool At(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && cells[static_cast<size_t>(y * width + x)] != 0;
    }
    void Set(int x, int y, bool on) { cells[static_cast<size_t>(y * width + x)] = on ? 1 : 0; }
    int Count() const;
};

enum class Shape {
    Block,
    Diamond,
    Disc,
    Ring,
    Target,
    Plus,
    Saltire,
    Hourglass,
    Heart,
    Stairs,
    Checker,
    Columns,
    LetterA,
    LetterH,
    LetterI,
    LetterM,
    LetterO,
    LetterT,
    LetterU,
    LetterV,
    LetterW,
    LetterX,
    LetterY,
};
inline constexpr int kShapeCount = static_cast<int>(Shape::LetterY) + 1;

std::string ShapeName(Shape shape);

// The shape drawn to fill a width by height grid; `stroke` is the thickness of lines (1 or 2).
Mask DrawShape(Shape shape, int width, int height, int stroke);
