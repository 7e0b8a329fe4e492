#include "platform/sdl/SdlTextures.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace {

// A copy not drawn for this many drawn frames is let go; the copies are looked over as often.
constexpr uint64_t KeepFrames = 30;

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

bool Opaque(const SDL_Surface* surface) {
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                      static_cast<ptrdiff_t>(y) * surface->pitch);
        if (!std::all_of(row, row + surface->w, [](uint32_t p) { return (p >> 24) == 0xFF; })) return false;
    }
    return true;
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

SdlTextures::Drawn Upload(SDL_Renderer* renderer, SDL_Surface* surface) {
    SdlTextures::Drawn drawn;
    if (!surface) return drawn;
    drawn.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      surface->w, surface->h);
    if (drawn.texture) {
        SDL_UpdateTexture(drawn.texture, nullptr, surface->pixels, surface->pitch);
        drawn.opaque = Opaque(surface);
    }
    SDL_FreeSurface(surface);
    return drawn;
}

template <typename Map>
void Forget(Map& map, uint64_t before) {
    for (auto it = map.begin(); it != map.end();) {
        if (it->second.lastFrame < before || it->second.picture.expired()) {
            if (it->second.drawn.texture) SDL_DestroyTexture(it->second.drawn.texture);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

SdlTextures::SdlTextures(SDL_Renderer* r) : renderer(r) {
    uint32_t pixel = 0xFFFFFFFF;
    white = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (white) SDL_UpdateTexture(white, nullptr, &pixel, 4);
}

SdlTextures::~SdlTextures() {
    Forget(plain, UINT64_MAX);
    Forget(fitted, UINT64_MAX);
    if (white) SDL_DestroyTexture(white);
}

SdlTextures::Drawn SdlTextures::Of(const std::shared_ptr<const Picture>& picture) {
    if (!picture) return {white, true};
    Entry& entry = plain[picture.get()];
    if (entry.drawn.texture && entry.picture.expired()) {  // a new picture where a dropped one lived
        SDL_DestroyTexture(entry.drawn.texture);
        entry.drawn = {};
    }
    entry.lastFrame = frame;
    if (!entry.drawn.texture) {
        entry.picture = picture;
        entry.drawn = Upload(renderer, ArgbSurface(*picture));
    }
    return entry.drawn.texture ? entry.drawn : Drawn{white, true};
}

SdlTextures::Drawn SdlTextures::Fitted(const std::shared_ptr<const Picture>& picture, int x, int y, int w,
                                       int h, int width, int height, uint32_t tint) {
    if (!picture || width <= 0 || height <= 0) return {};
    SDL_Rect part{x, y, w, h}, whole{0, 0, picture->width, picture->height};
    if (!SDL_IntersectRect(&part, &whole, &part)) return {};
    Entry& entry = fitted[{picture.get(), part.x, part.y, part.w, part.h, width, height, tint}];
    bool fresh = entry.picture.expired();
    if (fresh && entry.drawn.texture) {
        SDL_DestroyTexture(entry.drawn.texture);
        entry.drawn = {};
    }
    const bool lastFrameToo = !fresh && entry.lastFrame + 1 == frame;
    entry.picture = picture;
    entry.lastFrame = frame;
    if (entry.drawn.texture || !lastFrameToo) return entry.drawn;
    SDL_Surface* source = ArgbSurface(*picture);
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = source && scaled;
    if (ok && (part.w != width || part.h != height)) {
        ok = SDL_SoftStretchLinear(source, &part, scaled, nullptr) == 0;
    } else if (ok) {
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        ok = SDL_BlitSurface(source, &part, scaled, nullptr) == 0;
    }
    if (source) SDL_FreeSurface(source);
    if (!ok) {
        if (scaled) SDL_FreeSurface(scaled);
        return {};
    }
    if (tint != 0xFFFFFFFF) Tint(scaled, tint);
    entry.drawn = Upload(renderer, scaled);
    return entry.drawn;
}

void SdlTextures::EndFrame() {
    ++frame;
    if (frame % KeepFrames != 0) return;
    Forget(plain, frame - KeepFrames);
    Forget(fitted, frame - KeepFrames);
}

size_t SdlTextures::fittedCount() const {
    return std::count_if(fitted.begin(), fitted.end(), [](const auto& e) { return e.second.drawn.texture; });
}
