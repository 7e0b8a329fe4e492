/*
 * Checks the rectangles that Cover leaves of a drawing against sets of single pixels worked out by
 * brute force. Each table row adds its covers to a new Cover, asks for the uncovered parts of one
 * drawing, and compares the two sets. In the row marked whole, the drawing must come back uncut
 * instead.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/sdl/Cover.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

// Right and bottom edges are left out: {0, 0, 2, 1} gives (0, 0) and (1, 0). A rectangle without
// width or height gives an empty set.
Pixels Of(const PixelRect& r) {
    Pixels pixels;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) pixels.emplace(x, y);
    return pixels;
}

struct Case {
    const char* name;
    PixelRect drawn;
    std::vector<PixelRect> covers;
    bool whole = false;  // too many parts: the drawing stays whole
};

// The parts left to draw are exactly the pixels of the drawing that no cover has, each once, or
// the drawing itself when cutting it would take too many parts.
TEST(Cover, LeavesExactlyTheUncoveredPixels) {
    const std::vector<Case> cases{
        {"nothing covers it", {10, 10, 50, 40}, {}},
        {"one cover over all of it", {10, 10, 50, 40}, {{0, 0, 100, 100}}},
        {"two halves", {10, 10, 50, 40}, {{10, 10, 25, 40}, {35, 10, 25, 40}}},
        {"a hole in the middle",
         {0, 0, 100, 100},
         {{0, 0, 40, 100}, {60, 0, 40, 100}, {40, 0, 20, 40}, {40, 60, 20, 40}}},
        {"a corner covered", {0, 0, 100, 100}, {{50, 50, 100, 100}}},
        {"covers elsewhere", {0, 0, 30, 30}, {{200, 200, 50, 50}, {31, 0, 10, 10}}},
        {"across cells and off the window", {-30, -30, 200, 150}, {{-40, -40, 300, 100}, {100, 50, 70, 70}}},
        {"overlapping covers", {0, 0, 64, 64}, {{0, 0, 40, 40}, {20, 20, 40, 40}, {30, 0, 34, 20}}},
        {"a cover in the middle of each of many parts",
         {0, 0, 200, 20},
         {{5, 5, 2, 2},
          {25, 5, 2, 2},
          {45, 5, 2, 2},
          {65, 5, 2, 2},
          {85, 5, 2, 2},
          {105, 5, 2, 2},
          {125, 5, 2, 2},
          {145, 5, 2, 2}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cover cover(540, 960);
        Pixels covered;
        for (const PixelRect& r : c.covers) {
            cover.Add(r);
            for (auto p : Of(r)) covered.insert(p);
        }
        std::vector<PixelRect> parts = cover.Uncovered(c.drawn);
        // The pixel comparison is skipped here, as the uncut drawing still holds the 32 pixels
        // under its eight covers.
        if (c.whole) {
            EXPECT_EQ(parts, std::vector<PixelRect>{c.drawn});
            continue;
        }
        // Nothing is clipped to the window: the drawing that starts at x -30 keeps x -30 to 99, y
        // 60 to 119.
        Pixels expected, left;
        for (auto p : Of(c.drawn))
            if (!covered.count(p)) expected.insert(p);
        // Counted before merging, since the set hides repeats: two parts of 10 pixels that share
        // one give 20 against 19.
        size_t count = 0;
        for (const PixelRect& part : parts) {
            Pixels pixels = Of(part);
            count += pixels.size();
            left.insert(pixels.begin(), pixels.end());
        }
        EXPECT_EQ(count, left.size()) << "parts overlap";
        EXPECT_EQ(left, expected);
        EXPECT_LE(parts.size(), 8u);
    }
}

}  // namespace
