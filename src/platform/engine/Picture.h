#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

// An RGBA picture made by our code or by the text renderer; the backend turns it into a texture.
// Pixels are straight (not premultiplied) 8-bit RGBA, row by row from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xAABBGGRR, i.e. bytes R, G, B, A in memory

    Picture() = default;
    Picture(int w, int h, uint32_t fill = 0)
        : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    uint32_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

    static uint32_t Pack(Color c);
    static Color Unpack(uint32_t rgba);
    // Draws src over this picture at (x, y), scaled to w × h, blending by alpha.
    void Blit(const Picture& src, int x, int y, int w, int h);
    // A smaller copy, each pixel the average of the area it covers (alpha-weighted).
    Picture Downscaled(int w, int h) const;
    // The colour the picture mostly shows: its coloured pixels grouped by hue, the average of the
    // largest group (each pixel counted by its alpha); without coloured pixels the average of the
    // grey ones; white when none show.
    Color MainColor() const;
};

// A picture as the scene uses it: shared, with the size it has in world units or canvas pixels.
struct Sprite {
    std::string name;
    std::shared_ptr<const Picture> picture;
    // Nine-slice borders in picture pixels (left, bottom, right, top); all 0 for a plain picture.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    float pixelsPerUnit = 100;

    int width() const { return picture ? picture->width : 0; }
    int height() const { return picture ? picture->height : 0; }
    static std::shared_ptr<Sprite> Make(std::string name, Picture picture, float pixelsPerUnit = 100);
};

using SpritePtr = std::shared_ptr<const Sprite>;

// How text is turned into pictures. The window backend renders with the distribution's fonts; the
// headless backend makes blank pictures of a plausible size so layout still works.
enum class FontStyle { Regular, Bold, Emoji };

// Font files the text engine may fall back on for letters its own fonts lack. The name says which
// language the font serves ("NanumGothic Korean").
struct FontAsset {
    std::string name;
    std::string regular, bold;
};

class TextRenderer {
public:
    virtual ~TextRenderer() = default;
    // One line of text at the given pixel height, in white on transparent (tinted when drawn).
    // Emoji are rendered in their own colours.
    virtual std::shared_ptr<const Picture> Render(const std::string& text, int pixelHeight,
                                                  FontStyle style) = 0;
    // The width of the picture Render would make, found without making it.
    virtual int Width(const std::string& text, int pixelHeight, FontStyle style) = 0;

    // Fonts of the machine that serve languages the renderer's own fonts do not cover.
    virtual std::vector<FontAsset> LanguageFonts() const { return {}; }

    static TextRenderer& current();
    static void Install(std::shared_ptr<TextRenderer> renderer);  // nullptr: the blank renderer

    // The fonts asked, in order, for letters the own fonts lack; empty after every engine reset.
    // A change makes every text render anew.
    static void SetFallbackFonts(std::vector<FontAsset> fonts);
    static const std::vector<FontAsset>& fallbackFonts();
    // Counts the changes of the fallback fonts, so that rendered lines know when they are stale.
    static int fontGeneration();
};
