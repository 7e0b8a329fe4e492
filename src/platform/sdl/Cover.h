#pragma once
#include <cstddef>
#include <vector>

// Whole window pixels, from the top left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    PixelRect Intersect(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
};

// Adds to `out` what is left of p without c: up to four strips around their common part (p itself
// if they have none).
void Subtract(const PixelRect& p, const PixelRect& c, std::vector<PixelRect>& out);

// What the opaque parts of drawings cover of the window, gathered from the last drawing of a frame
// back to the first: under a covered part nothing drawn earlier shows, so it need not be drawn.
class Cover {
public:
    Cover(int width, int height);
    // The parts of r no opaque part covers, as at most `most` rectangles; r itself when it would
    // take more. Empty when r is covered whole.
    std::vector<PixelRect> Uncovered(const PixelRect& r, size_t most = 8) const;
    void Add(const PixelRect& r);

private:
    static constexpr int CellSize = 64;
    // The cells r touches, clamped to the window.
    void Cells(const PixelRect& r, int& x0, int& y0, int& x1, int& y1) const;
    int columns, rows;
    std::vector<PixelRect> rects;
    std::vector<std::vector<int>> cells;  // the rects touching each cell, by index
    mutable std::vector<unsigned> seen;   // the query that last looked at each rect
    mutable unsigned query = 0;
    mutable std::vector<PixelRect> left;  // room for the parts while they are cut
};
