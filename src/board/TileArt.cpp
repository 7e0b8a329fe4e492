#include "board/TileArt.h"

#include <algorithm>
#include <cmath>

namespace {

// Signed distance from a point to a rounded rectangle (negative inside); y grows downward.
float RoundedBox(float px, float py, float x0, float y0, float x1, float y1, float radius) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
    float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
    return outside + std::min(std::max(qx, qy), 0.f) - radius;
}

// Coverage of a pixel by a shape whose edge is softened over `soft` pixels.
float Coverage(float distance, float soft) {
    return std::clamp(0.5f - distance / soft, 0.f, 1.f);
}

void Over(Picture& picture, int x, int y, Color c) {
    if (c.a <= 0) return;
    Color d = Picture::Unpack(picture.at(x, y));
    float a = c.a + d.a * (1 - c.a);
    Color out{(c.r * c.a + d.r * d.a * (1 - c.a)) / a, (c.g * c.a + d.g * d.a * (1 - c.a)) / a,
              (c.b * c.a + d.b * d.a * (1 - c.a)) / a, a};
    picture.at(x, y) = Picture::Pack(out);
}

}  // namespace

namespace TileArt {

Picture TileFace(int pixels) {
    Picture picture(pixels, pixels);
    const float s = static_cast<float>(pixels);
    const float inset = s * 0.05f, radius = s * 0.16f, edge = s * 0.08f, drop = s * 0.04f;
    const Color shadow{0, 0, 0, 0.35f};
    const Color rim = Color::Hex(0xB08E62);
    const Color top = Color::Hex(0xFFFBF0), bottom = Color::Hex(0xF1E4C8);
    for (int y = 0; y < pixels; ++y) {
        for (int x = 0; x < pixels; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float dShadow = RoundedBox(px, py, inset, inset + drop, s - inset, s - inset * 0.2f, radius);
            Over(picture, x, y, shadow.WithAlpha(shadow.a * Coverage(dShadow, s * 0.08f)));
            float dBody = RoundedBox(px, py, inset, inset, s - inset, s - inset - drop, radius);
            Over(picture, x, y, rim.WithAlpha(Coverage(dBody, 1.2f)));
            float dFace = RoundedBox(px, py, inset, inset, s - inset, s - inset - drop - edge, radius);
            float t = std::clamp((py - inset) / (s - 2 * inset), 0.f, 1.f);
            Over(picture, x, y, Mathf::Lerp(top, bottom, t).WithAlpha(Coverage(dFace, 1.2f)));
        }
    }
    return picture;
}

Picture TrayBar(int places, int placePixels) {
    const int pad = placePixels / 6;
    const int width = places * placePixels + 2 * pad, height = placePixels + 2 * pad;
    Picture picture(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const Color bar = Color::Hex(0x3A4866, 0.92f), hollow = Color::Hex(0x222B40, 0.9f);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            Over(picture, x, y,
                 bar.WithAlpha(bar.a * Coverage(RoundedBox(px, py, 0, 0, w, h, h * 0.22f), 1.2f)));
            int place = std::clamp((x - pad) / placePixels, 0, places - 1);
            float x0 = static_cast<float>(pad + place * placePixels) + placePixels * 0.06f;
            float x1 = x0 + placePixels * 0.88f;
            float d = RoundedBox(px, py, x0, pad + placePixels * 0.06f, x1, h - pad - placePixels * 0.06f,
                                 placePixels * 0.16f);
            Over(picture, x, y, hollow.WithAlpha(hollow.a * Coverage(d, 1.2f)));
        }
    }
    return picture;
}

}  // namespace TileArt
