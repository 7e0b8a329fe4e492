/*
 * Packs colours into pixels, blends, shrinks and analyses pictures, and keeps the text renderer in
 * use with its fallback fonts. Picture operations unpack to float colours, weight them by alpha
 * and pack again, so transparent pixels lend no colour to their neighbours. The renderer slot
 * starts with a blank renderer and is never null, which lets current() return a reference. The
 * font list and its generation change together in SetFallbackFonts, which an engine reset calls as
 * well.
 */
#include "platform/engine/Picture.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace {

// Blank pictures sized like a text line would be: half the height per character.
class BlankTextRenderer : public TextRenderer {
public:
    std::shared_ptr<const Picture> Render(const std::string& text, int pixelHeight,
                                          FontStyle style) override {
        return std::make_shared<Picture>(Width(text, pixelHeight, style), std::max(1, pixelHeight));
    }
    int Width(const std::string& text, int pixelHeight, FontStyle) override {
        int glyphs = 0;
        for (unsigned char c : text)
            if ((c & 0xC0) != 0x80) ++glyphs;  // count UTF-8 lead bytes only
        // Three characters at height 20 give 30 pixels; the minimum of 1 gives empty text a
        // picture too.
        return std::max(1, glyphs * pixelHeight / 2);
    }
};

// Built on first use, so it is ready even for calls made during static initialisation.
std::shared_ptr<TextRenderer>& Installed() {
    static std::shared_ptr<TextRenderer> renderer = std::make_shared<BlankTextRenderer>();
    return renderer;
}

std::vector<FontAsset> fallbacks;
int generation = 0;
// The comma expression runs the registration during static initialisation; the bool only gives the
// call a place to stand.
const bool registered = (Engine::OnReset([] { TextRenderer::SetFallbackFonts({}); }), true);

uint8_t Channel(float v) {
    // Clamping comes first because converting a float outside the byte's range is undefined;
    // adding 0.5 rounds to nearest, so 0.5 becomes 128.
    return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

}  // namespace

uint32_t Picture::Pack(Color c) {
    // Red takes the lowest byte: opaque red packs to 0xFF0000FF.
    return static_cast<uint32_t>(Channel(c.r)) | static_cast<uint32_t>(Channel(c.g)) << 8 |
           static_cast<uint32_t>(Channel(c.b)) << 16 | static_cast<uint32_t>(Channel(c.a)) << 24;
}

Color Picture::Unpack(uint32_t p) {
    return {(p & 0xff) / 255.f, ((p >> 8) & 0xff) / 255.f, ((p >> 16) & 0xff) / 255.f,
            ((p >> 24) & 0xff) / 255.f};
}

void Picture::Blit(const Picture& src, int x, int y, int w, int h) {
    if (src.width == 0 || src.height == 0 || w <= 0 || h <= 0) return;
    // Starts past the rows that lie above this picture: with y = -3 the first dy is 3. Columns are
    // cut the same way.
    for (int dy = std::max(0, -y); dy < h && y + dy < height; ++dy) {
        // Takes the nearest source row without smoothing: 4 rows drawn 8 high read row 5 * 4 / 8 =
        // 2 at dy = 5.
        int sy = dy * src.height / h;
        for (int dx = std::max(0, -x); dx < w && x + dx < width; ++dx) {
            int sx = dx * src.width / w;
            Color s = Unpack(src.at(sx, sy));
            if (s.a <= 0) continue;
            Color d = Unpack(at(x + dx, y + dy));
            // Straight alpha needs the mixed colour divided by the new alpha. Half-transparent
            // white over opaque black gives a = 0.5 + 1 * 0.5 = 1 and a grey of 0.5.
            float a = s.a + d.a * (1 - s.a);
            Color out = a > 0 ? Color{(s.r * s.a + d.r * d.a * (1 - s.a)) / a,
                                      (s.g * s.a + d.g * d.a * (1 - s.a)) / a,
                                      (s.b * s.a + d.b * d.a * (1 - s.a)) / a, a}
                              : Color::clear();
            at(x + dx, y + dy) = Pack(out);
        }
    }
}

Picture Picture::Downscaled(int w, int h) const {
    Picture out(std::max(1, w), std::max(1, h));
    if (width == 0 || height == 0) return out;
    for (int y = 0; y < out.height; ++y) {
        // Each range ends where the next begins, so shrinking skips and repeats no row: 5 rows
        // into 2 become 0-1 and 2-4. When the target is larger, y0 + 1 still guarantees one row to
        // average.
        int y0 = y * height / out.height, y1 = std::max(y0 + 1, (y + 1) * height / out.height);
        for (int x = 0; x < out.width; ++x) {
            int x0 = x * width / out.width, x1 = std::max(x0 + 1, (x + 1) * width / out.width);
            float r = 0, g = 0, b = 0, a = 0;
            int n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    Color c = Unpack(at(sx, sy));
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                    ++n;
                }
            // Colour is divided by the alpha sum but alpha by the pixel count: one opaque red and
            // one clear pixel give pure red at alpha 0.5.
            out.at(x, y) = a > 0 ? Pack({r / a, g / a, b / a, a / static_cast<float>(n)}) : 0;
        }
    }
    return out;
}

std::shared_ptr<Sprite> Sprite::Make(std::string name, Picture picture, float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->picture = std::make_shared<const Picture>(std::move(picture));
    s->pixelsPerUnit = pixelsPerUnit;
    return s;
}

TextRenderer& TextRenderer::current() {
    return *Installed();
}

void TextRenderer::Install(std::shared_ptr<TextRenderer> renderer) {
    // The previous renderer may be destroyed here, so a reference from current() must not be kept
    // across this call.
    Installed() = renderer ? std::move(renderer) : std::make_shared<BlankTextRenderer>();
}

void TextRenderer::SetFallbackFonts(std::vector<FontAsset> fonts) {
    fallbacks = std::move(fonts);
    ++generation;
    Engine::RequestRedraw();
}

const std::vector<FontAsset>& TextRenderer::fallbackFonts() {
    return fallbacks;
}

int TextRenderer::fontGeneration() {
    return generation;
}

Color Picture::MainColor() const {
    // Twelve hue groups and, last, the grey pixels.
    constexpr int groups = 13;
    double r[groups] = {}, g[groups] = {}, b[groups] = {}, weight[groups] = {};
    for (uint32_t pixel : pixels) {
        Color c = Unpack(pixel);
        if (c.a <= 0) continue;
        float most = std::max({c.r, c.g, c.b}), least = std::min({c.r, c.g, c.b});
        int group = groups - 1;
        if (most - least > 0.25f) {
            // Hue in sixths of the circle, from -1 to 5 before the wrap; doubling it gives twelve
            // groups. Orange (1, 0.5, 0) has hue 0.5 and falls in group 1. The modulo catches a
            // tiny negative hue that rounds up to 6.
            float hue = most == c.r   ? (c.g - c.b) / (most - least)
                        : most == c.g ? 2 + (c.b - c.r) / (most - least)
                                      : 4 + (c.r - c.g) / (most - least);
            group = static_cast<int>(std::floor((hue < 0 ? hue + 6 : hue) * 2)) % 12;
        }
        r[group] += c.r * c.a;
        g[group] += c.g * c.a;
        b[group] += c.b * c.a;
        weight[group] += c.a;
    }
    // Grey stands for nothing found yet, so the first coloured group with weight replaces it
    // however much grey there is. On a tie the lower group stays.
    int best = groups - 1;
    for (int i = 0; i < groups - 1; ++i)
        if (weight[i] > 0 && (best == groups - 1 || weight[i] > weight[best])) best = i;
    // No visible pixel at all; this also avoids dividing by zero below.
    if (weight[best] <= 0) return Color::white();
    return {static_cast<float>(r[best] / weight[best]), static_cast<float>(g[best] / weight[best]),
            static_cast<float>(b[best] / weight[best]), 1};
}
