#include "platform/sdl/Mix.h"

#include <algorithm>
#include <cstring>

namespace {

// The red and blue bytes of two pixels mixed at once in the halves of a word: (s·a + d·(255−a)) / 255,
// rounded, without a division; then the green byte alone.
inline uint32_t Blend(uint32_t d, uint32_t s) {
    const uint32_t a = s >> 24, keep = 255 - a;
    uint32_t rb = (s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * keep + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t g = ((s >> 8) & 0xFFu) * a + ((d >> 8) & 0xFFu) * keep + 0x80u;
    g = ((g + (g >> 8)) >> 8) & 0xFFu;
    return (d & 0xFF000000u) | rb | g << 8;
}

inline uint32_t Add(uint32_t d, uint32_t s) {
    const uint32_t a = s >> 24;
    uint32_t rb = (s & 0x00FF00FFu) * a + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t g = ((s >> 8) & 0xFFu) * a + 0x80u;
    g = ((g + (g >> 8)) >> 8) & 0xFFu;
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
    const int sx = from.x + target.x - x, sy = from.y + target.y - y;
    for (int row = 0; row < target.h; ++row) {
        uint32_t* d = window.row(target.y + row) + target.x;
        const uint32_t* s = picture.row(sy + row) + sx;
        switch (mixing) {
            case Mixing::Copy:
                std::memcpy(d, s, static_cast<size_t>(target.w) * 4);
                break;
            case Mixing::Blend:
                BlendRow(d, s, target.w);
                break;
            case Mixing::Add:
                AddRow(d, s, target.w);
                break;
        }
    }
}

void MixFill(const PixelRows& window, const PixelRect& r, uint32_t colour, const PixelRect& clip,
             Mixing mixing) {
    const PixelRect target = r.Intersect(clip).Intersect({0, 0, window.width, window.height});
    if (target.empty()) return;
    for (int row = 0; row < target.h; ++row) {
        uint32_t* d = window.row(target.y + row) + target.x;
        switch (mixing) {
            case Mixing::Copy:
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
