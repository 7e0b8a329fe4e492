#pragma once
#include <cstdint>
#include <vector>

#include "platform/sdl/Cover.h"

// What a row of a picture holds: nothing to see before `start` and from `end` on, and only
// opaque pixels in [solidStart, solidEnd), which a mix by alpha copies as they are.
struct RowSpan {
    int start = 0, end = 0, solidStart = 0, solidEnd = 0;
};

// Pixels of 32 bits with blue in the low byte and alpha (or nothing) in the high byte, as the
// window's surface and the fitted copies keep them, row after row `pitch` bytes apart.
struct PixelRows {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
    const RowSpan* spans = nullptr;  // one for each row, when known
    uint32_t* row(int y) const {
        return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) + static_cast<long>(y) * pitch);
    }
};

// How a picture goes onto what is under it: put over it, mixed by its alpha, or added by its alpha.
enum class Mixing { Copy, Blend, Add };

// Puts the part `from` of the picture onto the window's pixels with its top left at (x, y), inside
// `clip`, mixed as SDL mixes a picture it draws unscaled; a loop the compiler turns into vector
// instructions, several times faster than SDL's own.
void MixPicture(const PixelRows& window, int x, int y, const PixelRows& picture, const PixelRect& from,
                const PixelRect& clip, Mixing mixing);
// Fills the rectangle with the colour (0xAARRGGBB), inside `clip`, mixed as SDL fills it.
// The spans of every row of the pixels.
std::vector<RowSpan> FindSpans(const PixelRows& picture);
void MixFill(const PixelRows& window, const PixelRect& r, uint32_t colour, const PixelRect& clip,
             Mixing mixing);
