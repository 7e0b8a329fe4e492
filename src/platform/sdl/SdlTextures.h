#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "platform/engine/Picture.h"
#include "platform/sdl/Mix.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

// The renderer's copies of the scene's pictures. Each picture once as it is; and a part of a
// picture that is drawn at one size and in one tint frame after frame once more, already scaled
// to the window's pixels and tinted, so that drawing it is a plain copy: no scaling and no tint
// mixed in on every frame. What the scene no longer draws is let go.
class SdlTextures {
public:
    // keepPixels: fitted copies stay pixels in memory, which the window mixes in itself.
    SdlTextures(SDL_Renderer* renderer, bool keepPixels);
    ~SdlTextures();
    SdlTextures(const SdlTextures&) = delete;
    SdlTextures& operator=(const SdlTextures&) = delete;

    struct Drawn {
        SDL_Texture* texture = nullptr;
        // A fitted copy kept as pixels instead of a texture, for the window's own mixing.
        SDL_Surface* surface = nullptr;
        bool made() const { return texture || surface; }
        bool opaque = false;  // every pixel covers what is under it
        // A large rectangle of the texture's pixels that all cover what is under them (x, y, w, h);
        // empty when there is none worth telling.
        int solidX = 0, solidY = 0, solidW = 0, solidH = 0;
        std::shared_ptr<const std::vector<RowSpan>> spans;  // what the surface's rows hold
        // Of a picture whose every row is one colour (a gradient from top to bottom): the surface
        // is one pixel wide, each pixel the colour of its row across the copy's whole width.
        bool oneColumn = false;
    };
    // The picture as it is; the white pixel for none.
    Drawn Of(const std::shared_ptr<const Picture>& picture);
    // What a fitted copy shows: the part (x, y, w, h) of the picture scaled to width × height window
    // pixels, turned counter-clockwise by degrees about its centre and tinted (0xAABBGGRR). The copy
    // is boxWidth × boxHeight pixels about the same centre: the size itself when it is not turned.
    struct Fit {
        int x = 0, y = 0, w = 0, h = 0;
        float width = 0, height = 0;
        float degrees = 0;
        int boxWidth = 0, boxHeight = 0;
        uint32_t tint = 0xFFFFFFFF;
        auto operator<=>(const Fit&) const = default;
    };
    // None the first frame it is asked for: a size, a turn or a tint that changes on every frame (a
    // tween) is drawn from the picture as it is instead of being copied anew each time.
    Drawn Fitted(const std::shared_ptr<const Picture>& picture, Fit fit);
    // After each drawn frame: the copies drawn in neither of the last two frames are let go.
    void EndFrame();
    // How many copies there are, and how many of them are fitted (for tests).
    size_t size() const { return plain.size() + fitted.size(); }
    size_t fittedCount() const;

private:
    struct Entry {
        std::weak_ptr<const Picture> picture;
        Drawn drawn;
        uint64_t lastFrame = 0;
    };
    using Key = std::pair<const Picture*, Fit>;
    Drawn WhitePixel() const;
    SDL_Renderer* renderer;
    bool keepPixels;
    SDL_Texture* white = nullptr;
    std::map<const Picture*, Entry> plain;
    std::map<Key, Entry> fitted;
    uint64_t frame = 1;
};
