#include "platform/sdl/SdlTextures.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// A copy not drawn in the last frames is let go. A game that draws only when something changes
// may draw its last frame for a while soon after a page went: the copies of that page go with
// the next frame or two, not many seconds later.
constexpr uint64_t KeepFrames = 2;

// The picture in the layout the window's surface has (alpha, red, green, blue from the top byte),
// which SDL copies and mixes with its fastest loops.
SDL_Surface* ArgbSurface(const Picture& picture) {
    SDL_Surface* rgba =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(picture.pixels.data()), picture.width,
                                           picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!rgba) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rgba);
    return argb;
}

// A large rectangle of opaque pixels: from the whole surface, the side whose edge holds the
// fewest opaque pixels gives way until no see-through pixel is left inside. A sum table counts the
// see-through pixels of any rectangle at once.
void FindSolidPart(const SDL_Surface* surface, SdlTextures::Drawn& drawn) {
    const int w = surface->w, h = surface->h;
    std::vector<int> sums(static_cast<size_t>(w + 1) * (h + 1), 0);
    auto sum = [&](int x, int y) -> int& { return sums[static_cast<size_t>(y) * (w + 1) + x]; };
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                      static_cast<ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < w; ++x)
            sum(x + 1, y + 1) = sum(x, y + 1) + sum(x + 1, y) - sum(x, y) + ((row[x] >> 24) != 0xFF);
    }
    auto holes = [&](int l, int t, int r, int b) { return sum(r, b) - sum(l, b) - sum(r, t) + sum(l, t); };
    int l = 0, t = 0, r = w, b = h;
    while (l < r && t < b && holes(l, t, r, b) > 0) {
        // Give up the edge with the most see-through pixels for each pixel of its length.
        const double edges[4] = {holes(l, t, l + 1, b) / double(b - t), holes(r - 1, t, r, b) / double(b - t),
                                 holes(l, t, r, t + 1) / double(r - l),
                                 holes(l, b - 1, r, b) / double(r - l)};
        switch (std::max_element(edges, edges + 4) - edges) {
            case 0:
                ++l;
                break;
            case 1:
                --r;
                break;
            case 2:
                ++t;
                break;
            default:
                --b;
                break;
        }
    }
    constexpr int WorthTelling = 32 * 32;
    if ((r - l) * (b - t) >= WorthTelling) {
        drawn.solidX = l, drawn.solidY = t, drawn.solidW = r - l, drawn.solidH = b - t;
    }
    drawn.opaque = l == 0 && t == 0 && r == w && b == h;
}

// Multiplies every pixel by the tint as SDL's colour and alpha modulation would when drawing.
void Tint(SDL_Surface* surface, uint32_t tint) {
    const uint32_t r = tint & 0xFF, g = (tint >> 8) & 0xFF, b = (tint >> 16) & 0xFF, a = tint >> 24;
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                static_cast<ptrdiff_t>(y) * surface->pitch);
        for (uint32_t* p = row; p != row + surface->w; ++p)
            *p = ((*p >> 24) * a / 255) << 24 | (((*p >> 16) & 0xFF) * r / 255) << 16 |
                 (((*p >> 8) & 0xFF) * g / 255) << 8 | (*p & 0xFF) * b / 255;
    }
}

// The part scaled as SDL scales a picture it draws, with its own linear filter.
SDL_Surface* Scaled(const Picture& picture, const SdlTextures::Fit& fit) {
    SDL_Surface* source = ArgbSurface(picture);
    SDL_Surface* scaled =
        SDL_CreateRGBSurfaceWithFormat(0, fit.boxWidth, fit.boxHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect part{fit.x, fit.y, fit.w, fit.h};
    bool ok = source && scaled;
    if (ok && (part.w != fit.boxWidth || part.h != fit.boxHeight)) {
        ok = SDL_SoftStretchLinear(source, &part, scaled, nullptr) == 0;
    } else if (ok) {
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        ok = SDL_BlitSurface(source, &part, scaled, nullptr) == 0;
    }
    if (source) SDL_FreeSurface(source);
    if (!ok && scaled) SDL_FreeSurface(scaled);
    return ok ? scaled : nullptr;
}

// The part scaled and turned in one step: every pixel of the box samples the picture where the
// turn brings it from, between the four nearest pixels, mixed by alpha so no dark fringe shows.
SDL_Surface* Turned(const Picture& picture, const SdlTextures::Fit& fit) {
    SDL_Surface* turned =
        SDL_CreateRGBSurfaceWithFormat(0, fit.boxWidth, fit.boxHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!turned) return nullptr;
    const float radians = fit.degrees * 3.14159265f / 180, c = std::cos(radians), s = std::sin(radians);
    const float toPictureX = fit.w / fit.width, toPictureY = fit.h / fit.height;
    auto texel = [&](int px, int py) -> std::array<float, 4> {
        Color k = Picture::Unpack(picture.at(px, py));
        return {k.r * k.a, k.g * k.a, k.b * k.a, k.a};
    };
    for (int j = 0; j < fit.boxHeight; ++j) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(turned->pixels) +
                                                static_cast<ptrdiff_t>(j) * turned->pitch);
        for (int i = 0; i < fit.boxWidth; ++i) {
            // From the box's centre, upwards positive, back through the turn to the unturned part.
            const float qx = i + 0.5f - fit.boxWidth / 2.f, qy = fit.boxHeight / 2.f - (j + 0.5f);
            const float ux = c * qx + s * qy, uy = -s * qx + c * qy;
            const float sx = (ux + fit.width / 2) * toPictureX - 0.5f + fit.x;
            const float sy = (fit.height / 2 - uy) * toPictureY - 0.5f + fit.y;
            if (sx < fit.x - 1 || sy < fit.y - 1 || sx > fit.x + fit.w || sy > fit.y + fit.h) {
                row[i] = 0;
                continue;
            }
            const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
            const float fx = sx - x0, fy = sy - y0;
            std::array<float, 4> mixed{};
            const std::array<std::pair<int, float>, 4> corners{
                {{0, (1 - fx) * (1 - fy)}, {1, fx * (1 - fy)}, {2, (1 - fx) * fy}, {3, fx * fy}}};
            for (auto [corner, weight] : corners) {
                int px = x0 + corner % 2, py = y0 + corner / 2;
                // Outside the part counts as see-through, so the turned edge is smooth.
                if (px < fit.x || py < fit.y || px >= fit.x + fit.w || py >= fit.y + fit.h) continue;
                auto t = texel(px, py);
                for (int k = 0; k < 4; ++k) mixed[k] += t[k] * weight;
            }
            const float a = mixed[3];
            auto byte = [](float v) {
                return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
            };
            row[i] = a <= 0 ? 0
                            : byte(a) << 24 | byte(mixed[0] / a) << 16 | byte(mixed[1] / a) << 8 |
                                  byte(mixed[2] / a);
        }
    }
    return turned;
}

// Whether every row of the part is one colour.
bool RowsOfOneColour(const Picture& picture, const SdlTextures::Fit& fit) {
    for (int y = fit.y; y < fit.y + fit.h; ++y)
        for (int x = fit.x + 1; x < fit.x + fit.w; ++x)
            if (picture.at(x, y) != picture.at(fit.x, y)) return false;
    return true;
}

// The copy of a part whose rows are each one colour, one pixel wide: scaled from its first column
// as the whole part scales, since between pixels alike there is nothing to mix.
SdlTextures::Drawn OneColumn(SDL_Surface* column, int boxWidth) {
    SdlTextures::Drawn drawn;
    drawn.surface = column;
    drawn.oneColumn = true;
    // The longest run of opaque rows, across the whole width.
    int runStart = 0, bestStart = 0, best = 0;
    for (int y = 0; y <= column->h; ++y) {
        const bool solid =
            y < column->h && (*reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(column->pixels) +
                                                                 static_cast<ptrdiff_t>(y) * column->pitch) >>
                              24) == 0xFF;
        if (solid) continue;
        if (y - runStart > best) best = y - runStart, bestStart = runStart;
        runStart = y + 1;
    }
    constexpr int WorthTelling = 32 * 32;
    if (best * boxWidth >= WorthTelling)
        drawn.solidX = 0, drawn.solidY = bestStart, drawn.solidW = boxWidth, drawn.solidH = best;
    drawn.opaque = best == column->h;
    return drawn;
}

SdlTextures::Drawn Upload(SDL_Renderer* renderer, SDL_Surface* surface, bool keep) {
    SdlTextures::Drawn drawn;
    if (!surface) return drawn;
    FindSolidPart(surface, drawn);
    if (keep) {
        drawn.surface = surface;
        drawn.spans = std::make_shared<const std::vector<RowSpan>>(
            FindSpans({static_cast<uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch}));
        return drawn;
    }
    drawn.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      surface->w, surface->h);
    if (drawn.texture) SDL_UpdateTexture(drawn.texture, nullptr, surface->pixels, surface->pitch);
    SDL_FreeSurface(surface);
    return drawn;
}

void Release(SdlTextures::Drawn& drawn) {
    if (drawn.texture) SDL_DestroyTexture(drawn.texture);
    if (drawn.surface) SDL_FreeSurface(drawn.surface);
    drawn = {};
}

template <typename Map>
void Forget(Map& map, uint64_t before) {
    for (auto it = map.begin(); it != map.end();) {
        if (it->second.lastFrame < before || it->second.picture.expired()) {
            Release(it->second.drawn);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

SdlTextures::SdlTextures(SDL_Renderer* r, bool keep) : renderer(r), keepPixels(keep) {
    uint32_t pixel = 0xFFFFFFFF;
    white = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (white) SDL_UpdateTexture(white, nullptr, &pixel, 4);
}

SdlTextures::~SdlTextures() {
    Forget(plain, UINT64_MAX);
    Forget(fitted, UINT64_MAX);
    if (white) SDL_DestroyTexture(white);
}

SdlTextures::Drawn SdlTextures::WhitePixel() const {
    Drawn drawn;
    drawn.texture = white;
    drawn.opaque = true;
    return drawn;
}

SdlTextures::Drawn SdlTextures::Of(const std::shared_ptr<const Picture>& picture) {
    if (!picture) return WhitePixel();
    Entry& entry = plain[picture.get()];
    if (entry.drawn.texture && entry.picture.expired()) {  // a new picture where a dropped one lived
        SDL_DestroyTexture(entry.drawn.texture);
        entry.drawn = {};
    }
    entry.lastFrame = frame;
    if (!entry.drawn.texture) {
        entry.picture = picture;
        entry.drawn = Upload(renderer, ArgbSurface(*picture), false);
    }
    return entry.drawn.texture ? entry.drawn : WhitePixel();
}

SdlTextures::Drawn SdlTextures::Fitted(const std::shared_ptr<const Picture>& picture, Fit fit) {
    if (!picture || fit.boxWidth <= 0 || fit.boxHeight <= 0 || fit.width <= 0 || fit.height <= 0) return {};
    SDL_Rect part{fit.x, fit.y, fit.w, fit.h}, whole{0, 0, picture->width, picture->height};
    if (!SDL_IntersectRect(&part, &whole, &part)) return {};
    fit.x = part.x, fit.y = part.y, fit.w = part.w, fit.h = part.h;
    Entry& entry = fitted[{picture.get(), fit}];
    bool fresh = entry.picture.expired();
    if (fresh) Release(entry.drawn);
    const bool lastFrameToo = !fresh && entry.lastFrame + 1 == frame;
    entry.picture = picture;
    entry.lastFrame = frame;
    if (entry.drawn.made() || !lastFrameToo) return entry.drawn;
    // The window fills a part whose rows are each one colour row by row: one pixel of it a row.
    const bool oneColumn = keepPixels && fit.degrees == 0 && fit.w > 1 && RowsOfOneColour(*picture, fit);
    Fit made = fit;
    if (oneColumn) made.w = 1, made.boxWidth = 1, made.width = 1;
    SDL_Surface* copy = fit.degrees != 0 ? Turned(*picture, made) : Scaled(*picture, made);
    if (!copy) return {};
    if (fit.tint != 0xFFFFFFFF) Tint(copy, fit.tint);
    entry.drawn = oneColumn ? OneColumn(copy, fit.boxWidth) : Upload(renderer, copy, keepPixels);
    return entry.drawn;
}

void SdlTextures::EndFrame() {
    ++frame;
    Forget(plain, frame - std::min(frame, KeepFrames));
    Forget(fitted, frame - std::min(frame, KeepFrames));
}

size_t SdlTextures::fittedCount() const {
    return std::count_if(fitted.begin(), fitted.end(), [](const auto& e) { return e.second.drawn.made(); });
}
