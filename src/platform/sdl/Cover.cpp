/*
 * Cuts rectangles against each other and keeps a grid of the opaque ones added so far. Cover::Add
 * files each rectangle under the cells it touches; Cover::Uncovered visits only the cells of the
 * asked rectangle and cuts it by what it finds there. An answer reflects only the rectangles added
 * before the question, so the order of calls matters.
 */
#include "platform/sdl/Cover.h"

#include <algorithm>

PixelRect PixelRect::Intersect(const PixelRect& o) const {
    int left = std::max(x, o.x), top = std::max(y, o.y);
    int right = std::min(x + w, o.x + o.w), bottom = std::min(y + h, o.y + o.h);
    // Rectangles that merely share an edge have nothing in common.
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

void Subtract(const PixelRect& p, const PixelRect& c, std::vector<PixelRect>& out) {
    PixelRect hit = p.Intersect(c);
    if (hit.empty()) {
        out.push_back(p);
        return;
    }
    // The strips never overlap, so nothing is drawn twice: 10x10 at (0, 0) without 2x2 at (4, 4)
    // leaves 10x4, 10x4, 4x2 and 4x2, 96 pixels.
    for (const PixelRect& s : {PixelRect{p.x, p.y, p.w, hit.y - p.y},                               // above
                               PixelRect{p.x, hit.y + hit.h, p.w, p.y + p.h - hit.y - hit.h},       // below
                               PixelRect{p.x, hit.y, hit.x - p.x, hit.h},                           // left
                               PixelRect{hit.x + hit.w, hit.y, p.x + p.w - hit.x - hit.w, hit.h}})  // right
        if (!s.empty()) out.push_back(s);
}

Cover::Cover(int width, int height)
    : columns(std::max(1, (width + CellSize - 1) / CellSize)),
      rows(std::max(1, (height + CellSize - 1) / CellSize)),
      cells(static_cast<size_t>(columns) * rows) {}

void Cover::Cells(const PixelRect& r, int& x0, int& y0, int& x1, int& y1) const {
    // What lies outside the window lands in the edge cells, so indexing stays in range.
    x0 = std::clamp(r.x / CellSize, 0, columns - 1);
    y0 = std::clamp(r.y / CellSize, 0, rows - 1);
    x1 = std::clamp((r.x + r.w - 1) / CellSize, 0, columns - 1);
    y1 = std::clamp((r.y + r.h - 1) / CellSize, 0, rows - 1);
}

void Cover::Add(const PixelRect& r) {
    if (r.empty()) return;
    int x0, y0, x1, y1;
    Cells(r, x0, y0, x1, y1);
    const int index = static_cast<int>(rects.size());
    rects.push_back(r);
    seen.push_back(0);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) cells[static_cast<size_t>(y) * columns + x].push_back(index);
}

std::vector<PixelRect> Cover::Uncovered(const PixelRect& r, size_t most) const {
    if (r.empty()) return {};
    std::vector<PixelRect> parts{r};
    int x0, y0, x1, y1;
    Cells(r, x0, y0, x1, y1);
    ++query;
    for (int y = y0; y <= y1 && !parts.empty(); ++y)
        for (int x = x0; x <= x1 && !parts.empty(); ++x)
            for (int index : cells[static_cast<size_t>(y) * columns + x]) {
                // A rectangle filed under several cells is cut away only once per query.
                if (seen[index] == query) continue;
                seen[index] = query;
                const PixelRect& c = rects[index];
                if (c.Intersect(r).empty()) continue;
                // Each part loses what c covers: up to four strips around the covered middle.
                left.clear();
                for (const PixelRect& p : parts) Subtract(p, c, left);
                // Giving back all of r costs only needless drawing, never a missing part.
                if (left.size() > most) return {r};
                parts.swap(left);
                if (parts.empty()) break;
            }
    return parts;
}
