/*
 * Mixes pictures and plain colours into rows of 32-bit pixels with integer arithmetic. MixPicture
 * and MixFill first cut the target to the clip and the window, then hand each row to a copy or to
 * a row loop that applies Blend or Add pixel by pixel. FindSpans examines a picture beforehand, so
 * that MixPicture can skip its see-through ends and copy its longest opaque run.
 */
#include "platform/sdl/Mix.h"

#include <algorithm>
#include <cstring>

namespace {

// The red and blue bytes of two pixels mixed at once in the halves of a word: (s·a + d·(255−a)) / 255,
// rounded, without a division; then the green byte alone.
inline uint32_t Blend(uint32_t d, uint32_t s) {
    const uint32_t a = s >> 24, keep = 255 - a;
    // The weights add up to 255, so each half reaches at most 255·255 + 128 = 65153 and red never
    // receives a carry from blue.
    uint32_t rb = (s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * keep + 0x00800080u;
    // Adding the high byte before the shift divides by 255: 255 at alpha 128 over 0 gives 32640 +
    // 128 = 32768, then (32768 + 128) >> 8 = 128.
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t g = ((s >> 8) & 0xFFu) * a + ((d >> 8) & 0xFFu) * keep + 0x80u;
    g = ((g + (g >> 8)) >> 8) & 0xFFu;
    // The target keeps its own high byte, whatever the source's alpha.
    return (d & 0xFF000000u) | rb | g << 8;
}

inline uint32_t Add(uint32_t d, uint32_t s) {
    const uint32_t a = s >> 24;
    uint32_t rb = (s & 0x00FF00FFu) * a + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t g = ((s >> 8) & 0xFFu) * a + 0x80u;
    g = ((g + (g >> 8)) >> 8) & 0xFFu;
    // Each channel stops at 255 instead of spilling into the next: red 200 at alpha 128 adds 100,
    // so 180 becomes 255, not 280.
    const uint32_t r = std::min(255u, (rb >> 16) + ((d >> 16) & 0xFFu));
    const uint32_t b = std::min(255u, (rb & 0xFFu) + (d & 0xFFu));
    g = std::min(255u, g + ((d >> 8) & 0xFFu));
    return (d & 0xFF000000u) | r << 16 | g << 8 | b;
}

// One row of each mixing; built twice, for any processor and for one with AVX2, which takes eight
// pixels a step.
__attribute__((target_clones("avx2", "default"))) void BlendRow(uint32_t* d, const uint32_t* s, int n) {
    for (int i = 0; i < n; ++i) d[i] = Blend(d[i], s[i]);
}
__attribute__((target_clones("avx2", "default"))) void AddRow(uint32_t* d, const uint32_t* s, int n) {
    for (int i = 0; i < n; ++i) d[i] = Add(d[i], s[i]);
}
__attribute__((target_clones("avx2", "default"))) void BlendFillRow(uint32_t* d, uint32_t s, int n) {
    for (int i = 0; i < n; ++i) d[i] = Blend(d[i], s);
}
__attribute__((target_clones("avx2", "default"))) void AddFillRow(uint32_t* d, uint32_t s, int n) {
    for (int i = 0; i < n; ++i) d[i] = Add(d[i], s);
}

}  // namespace

void MixPicture(const PixelRows& window, int x, int y, const PixelRows& picture, const PixelRect& from,
                const PixelRect& clip, Mixing mixing) {
    const PixelRect target =
        PixelRect{x, y, from.w, from.h}.Intersect(clip).Intersect({0, 0, window.width, window.height});
    if (target.empty()) return;
    // What was cut off at the left or top is skipped in the picture too: at x = -5 the target
    // starts at 0 and sx moves on by 5. `from` itself is not cut to the picture, so it must lie
    // inside it.
    const int sx = from.x + target.x - x, sy = from.y + target.y - y;
    for (int row = 0; row < target.h; ++row) {
        uint32_t* d = window.row(target.y + row) + target.x;
        const uint32_t* s = picture.row(sy + row) + sx;
        switch (mixing) {
            case Mixing::Copy:
                std::memcpy(d, s, static_cast<size_t>(target.w) * 4);
                break;
            case Mixing::Blend:
                if (picture.spans) {
                    // Columns of the picture: skip what is see-through, copy what is opaque.
                    const RowSpan& span = picture.spans[sy + row];
                    const int left = sx, right = sx + target.w;
                    auto blend = [&](int a, int b) {
                        // Spans count the picture's columns, while d and s already point at column
                        // `left`; hence the cut to the drawn range and the offset a - left.
                        a = std::max(a, left), b = std::min(b, right);
                        if (a < b) BlendRow(d + (a - left), s + (a - left), b - a);
                    };
                    blend(span.start, span.solidStart);
                    const int a = std::max(span.solidStart, left), b = std::min(span.solidEnd, right);
                    // At alpha 255 Blend yields the source's colour anyway; the copy differs only
                    // in bringing the high byte along.
                    if (a < b) std::memcpy(d + (a - left), s + (a - left), static_cast<size_t>(b - a) * 4);
                    blend(span.solidEnd, span.end);
                } else {
                    BlendRow(d, s, target.w);
                }
                break;
            case Mixing::Add:
                AddRow(d, s, target.w);
                break;
        }
    }
}

std::vector<RowSpan> FindSpans(const PixelRows& picture) {
    std::vector<RowSpan> spans(static_cast<size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        const uint32_t* p = picture.row(y);
        RowSpan& span = spans[static_cast<size_t>(y)];
        int start = 0, end = picture.width;
        while (start < end && (p[start] >> 24) == 0) ++start;
        while (end > start && (p[end - 1] >> 24) == 0) --end;
        span.start = start, span.end = end;
        // Without an opaque pixel the solid run stays empty at `start`, and MixPicture blends
        // everything from there to `end`.
        span.solidStart = span.solidEnd = start;
        // The longest run of opaque pixels.
        for (int x = start; x < end;) {
            if ((p[x] >> 24) != 0xFF) {
                ++x;
                continue;
            }
            int runEnd = x;
            while (runEnd < end && (p[runEnd] >> 24) == 0xFF) ++runEnd;
            // Of equal runs the first stays. Shorter opaque runs are left to the blend, which
            // gives the same colours.
            if (runEnd - x > span.solidEnd - span.solidStart) span.solidStart = x, span.solidEnd = runEnd;
            x = runEnd;
        }
    }
    return spans;
}

void MixFill(const PixelRows& window, const PixelRect& r, uint32_t colour, const PixelRect& clip,
             Mixing mixing) {
    const PixelRect target = r.Intersect(clip).Intersect({0, 0, window.width, window.height});
    if (target.empty()) return;
    for (int row = 0; row < target.h; ++row) {
        uint32_t* d = window.row(target.y + row) + target.x;
        switch (mixing) {
            case Mixing::Copy:
                // The colour's high byte is written as well, unlike in the other two mixings.
                std::fill(d, d + target.w, colour);
                break;
            case Mixing::Blend:
                BlendFillRow(d, colour, target.w);
                break;
            case Mixing::Add:
                AddFillRow(d, colour, target.w);
                break;
        }
    }
}
