#include <gtest/gtest.h>
#include <stdlib.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "EngineFixture.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlTextures.h"

namespace {

// A picture with every kind of pixel: colour gradients, see-through and half see-through parts;
// or opaque; or opaque with see-through holes.
enum class Kind { Mixed, Opaque, Holed };
std::shared_ptr<const Picture> Gradient(int w, int h, Kind kind) {
    auto picture = std::make_shared<Picture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool hole = kind != Kind::Opaque && (x + y) % 7 == 0;
            const float alpha = hole ? 0.f : kind == Kind::Mixed ? 0.4f + 0.6f * x / w : 1.f;
            picture->at(x, y) =
                Picture::Pack({static_cast<float>(x) / w, static_cast<float>(y) / h, 0.6f, alpha});
        }
    return picture;
}

int LargestDifference(const Picture& a, const Picture& b) {
    int largest = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            largest = std::max(largest, std::abs(static_cast<int>((a.pixels[i] >> shift) & 0xFF) -
                                                 static_cast<int>((b.pixels[i] >> shift) & 0xFF)));
    return largest;
}

// Of the pixels either picture shows (not black), the share that differ by more than a little.
double ShareDiffering(const Picture& a, const Picture& b) {
    int shown = 0, differing = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        if (a.pixels[i] == 0xFF000000u && b.pixels[i] == 0xFF000000u) continue;
        ++shown;
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(static_cast<int>((a.pixels[i] >> shift) & 0xFF) -
                         static_cast<int>((b.pixels[i] >> shift) & 0xFF)) > 24) {
                ++differing;
                break;
            }
    }
    return shown ? static_cast<double>(differing) / shown : 1;
}

class SdlDrawTest : public EngineTest {
protected:
    SdlDrawTest() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    ~SdlDrawTest() override { unsetenv("SDL_VIDEODRIVER"); }
};

// The first frame draws every picture as it is, scaled and tinted by SDL; from the second frame on
// the pictures that keep their size and tint come from copies fitted to the window, and what their
// opaque parts cover is left out. Both frames must show the same, at the canvas's size and at half.
TEST_F(SdlDrawTest, FittedCopiesShowWhatThePicturesShow) {
    const auto wide = Gradient(300, 120, Kind::Mixed), solid = Gradient(64, 64, Kind::Opaque),
               holed = Gradient(90, 50, Kind::Holed);
    const DrawList list{
        {wide, {0, 0, 300, 120}, {40, 1500, 610, 250}, 0, Color::white(), std::nullopt},         // enlarged
        {wide, {50, 20, 100, 60}, {100, 1000, 38, 30}, 0, {1, 0.5f, 0.2f, 0.7f}, std::nullopt},  // a part
        // Partly under the opaque one that follows: only what shows of them is drawn.
        {wide, {0, 0, 300, 120}, {450, 350, 500, 120}, 0, Color::white(), std::nullopt},
        {nullptr, {}, {520, 320, 500, 60}, 0, {0.9f, 0.9f, 0.2f, 1}, std::nullopt},
        {solid, {0, 0, 64, 64}, {500, 300, 400, 400}, 0, Color::white(), std::nullopt},  // opaque
        {solid, {0, 0, 64, 64}, {600, 800, 64, 64}, 0, {0.3f, 1, 1, 0.5f}, std::nullopt},
        {wide, {0, 0, 300, 120}, {100, 200, 300, 120}, 0, Color::white(), std::nullopt, BlendMode::Additive},
        {nullptr, {}, {0, 0, 1080, 100}, 0, {0.1f, 0.2f, 0.9f, 0.5f}, std::nullopt},  // a plain band
        {holed, {0, 0, 90, 50}, {80, 1480, 90, 50}, 0, Color::white(), std::nullopt},
        {holed, {0, 0, 90, 50}, {300, 1400, 180, 100}, 0, Color::white(), std::nullopt},
        {wide, {0, 0, 300, 120}, {700, 1200, 300, 120}, 0, Color::white(), Rect{750, 1100, 100, 300}},
    };
    const DrawList turned{
        {solid, {0, 0, 64, 64}, {200, 600, 300, 200}, 30, Color::white(), std::nullopt},
        {wide, {0, 0, 300, 120}, {600, 500, 240, 100}, -75, {1, 1, 1, 0.5f}, std::nullopt},
    };
    for (int width : {540, 1080}) {
        SCOPED_TRACE(width);
        SdlApp app;
        std::string error;
        if (!app.Open(width, width * 16 / 9, error)) GTEST_SKIP() << error;
        std::optional<Picture> first = app.ReadScreen(list);
        ASSERT_TRUE(first);
        app.ReadScreen(list);
        std::optional<Picture> fitted = app.ReadScreen(list);
        ASSERT_TRUE(fitted);
        ASSERT_EQ(fitted->pixels.size(), first->pixels.size());
        // The plain band along the bottom, half see-through over black.
        const Color band = Picture::Unpack(first->pixels.back());
        EXPECT_NEAR(band.r, 0.05f, 0.01f);
        EXPECT_NEAR(band.g, 0.1f, 0.01f);
        EXPECT_NEAR(band.b, 0.45f, 0.01f);
        EXPECT_LE(LargestDifference(*first, *fitted), 8);
        std::optional<Picture> firstTurned = app.ReadScreen(turned);
        app.ReadScreen(turned);
        std::optional<Picture> fittedTurned = app.ReadScreen(turned);
        ASSERT_TRUE(firstTurned && fittedTurned);
        // SDL turns with harder edges and its own filter: edges and single see-through pixels differ.
        EXPECT_LT(ShareDiffering(*firstTurned, *fittedTurned), 0.1);
    }
}

// A picture that opaque drawings above it hide whole is not drawn, and a few frames on the
// renderer keeps no copy of it (the first frame draws the cover as SDL scales it, which does not
// yet tell what it hides): the screen and the copies are those of the frames without it.
TEST_F(SdlDrawTest, APictureHiddenWholeKeepsNoCopy) {
    const auto solid = Gradient(64, 64, Kind::Opaque), hidden = Gradient(90, 50, Kind::Holed),
               turned = Gradient(40, 40, Kind::Mixed);
    const DrawCommand cover{solid, {0, 0, 64, 64}, {300, 700, 500, 500}, 0, Color::white(), std::nullopt};
    const DrawList without{cover};
    const DrawList with{
        {hidden, {0, 0, 90, 50}, {400, 800, 180, 100}, 0, Color::white(), std::nullopt},
        {turned, {0, 0, 40, 40}, {500, 900, 100, 100}, 45, Color::white(), std::nullopt},
        cover,
    };
    for (int width : {540, 1080}) {
        SCOPED_TRACE(width);
        std::vector<std::pair<size_t, std::optional<Picture>>> shown;
        for (const DrawList& list : {without, with}) {
            SdlApp app;
            std::string error;
            if (!app.Open(width, width * 16 / 9, error)) GTEST_SKIP() << error;
            for (int frame = 0; frame < 10; ++frame) app.ReadScreen(list);
            std::optional<Picture> screen = app.ReadScreen(list);
            ASSERT_TRUE(screen);
            shown.emplace_back(app.copies(), std::move(screen));
        }
        EXPECT_EQ(shown[1].first, shown[0].first);
        EXPECT_EQ(shown[1].second->pixels, shown[0].second->pixels);
    }
}

// At a scale that cuts pixels in pieces, pictures side by side (the parts of a nine-slice picture)
// still meet without a seam of what is under them.
TEST_F(SdlDrawTest, PicturesSideBySideMeetWithoutASeam) {
    SdlApp app;
    std::string error;
    if (!app.Open(600, 1000, error)) GTEST_SKIP() << error;
    const auto solid = Gradient(64, 64, Kind::Opaque);
    const DrawList list{
        {solid, {0, 0, 64, 64}, {100.4f, 500, 333.3f, 200}, 0, Color::white(), std::nullopt},
        {solid, {0, 0, 64, 64}, {433.7f, 500, 200.2f, 200}, 0, Color::white(), std::nullopt},
        {nullptr, {}, {633.9f, 500, 101, 200}, 0, {0.2f, 0.8f, 0.4f, 1}, std::nullopt},
    };
    app.ReadScreen(list);
    app.ReadScreen(list);
    std::optional<Picture> shown = app.ReadScreen(list);
    ASSERT_TRUE(shown);
    // Along a row through all three, nothing black between the first drawn pixel and the last.
    const int y = static_cast<int>((1920 - 600) * 1000.f / 1920);
    std::vector<uint32_t> row;
    for (int x = 0; x < shown->width; ++x) row.push_back(shown->at(x, y));
    auto first = std::find_if(row.begin(), row.end(), [](uint32_t p) { return p != 0xFF000000u; });
    auto last = std::find_if(row.rbegin(), row.rend(), [](uint32_t p) { return p != 0xFF000000u; }).base();
    ASSERT_LT(first, last);
    EXPECT_GT(last - first, 600 * 630 / 1080 / 2) << "the three are drawn";
    EXPECT_EQ(std::count(first, last, 0xFF000000u), 0);
}

// The first frame at a size, before any fitted copy (every frame of a popup scaling in): half
// see-through pieces side by side meet on the same pixel, with neither a gap nor a doubled line.
TEST_F(SdlDrawTest, SeeThroughPiecesOfAFrameBeforeItsCopiesMeetWithoutALine) {
    SdlApp app;
    std::string error;
    if (!app.Open(600, 1000, error)) GTEST_SKIP() << error;
    auto flat = std::make_shared<Picture>(16, 16);
    for (uint32_t& pixel : flat->pixels) pixel = Picture::Pack({0.8f, 0.4f, 0.2f, 1});
    const Color halfSeen{1, 1, 1, 0.5f};
    const DrawList list{
        {flat, {0, 0, 16, 16}, {100.4f, 500, 333.3f, 200}, 0, halfSeen, std::nullopt},
        {flat, {0, 0, 16, 16}, {433.7f, 500, 200.2f, 200}, 0, halfSeen, std::nullopt},
        {flat, {0, 0, 16, 16}, {633.9f, 500, 101.3f, 200}, 0, halfSeen, std::nullopt},
    };
    std::optional<Picture> shown = app.ReadScreen(list);
    ASSERT_TRUE(shown);
    const int y = static_cast<int>((1920 - 600) * 1000.f / 1920);
    std::vector<uint32_t> row;
    for (int x = 0; x < shown->width; ++x) row.push_back(shown->at(x, y));
    auto first = std::find_if(row.begin(), row.end(), [](uint32_t p) { return p != 0xFF000000u; });
    auto last = std::find_if(row.rbegin(), row.rend(), [](uint32_t p) { return p != 0xFF000000u; }).base();
    ASSERT_LT(first + 2, last);
    EXPECT_GT(last - first, 600 * 630 / 1080 / 2) << "the three are drawn";
    EXPECT_EQ(std::count(first, last, *first), last - first) << "one colour from the first piece to the last";
}

// A picture whose rows are each one colour (a gradient from top to bottom) is kept one pixel wide
// and filled row by row: the window shows exactly what the whole copy showed, drawn on its own,
// over others and tinted, at the canvas's size and at half.
TEST_F(SdlDrawTest, AGradientFromTopToBottomShowsAsTheWholeCopyDid) {
    auto gradient = std::make_shared<Picture>(4, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 4; ++x)
            gradient->at(x, y) = Picture::Pack({y / 255.f, 0.3f, 1 - y / 255.f,
                                                y < 40    ? 0.f
                                                : y < 120 ? 0.5f
                                                          : 1});
    // Another colour in one see-through pixel: copied whole, and showing the same.
    auto almost = std::make_shared<Picture>(*gradient);
    almost->at(3, 0) = Picture::Pack({1, 1, 1, 0});
    const auto under = Gradient(300, 120, Kind::Mixed);
    auto frame = [&](const std::shared_ptr<const Picture>& top) {
        return DrawList{
            {under, {0, 0, 300, 120}, {100, 300, 800, 1300}, 0, Color::white(), std::nullopt},
            {top, {0, 0, 4, 256}, {0, 0, 1080, 1920}, 0, Color::white(), std::nullopt},
            {top, {0, 0, 4, 256}, {200, 200, 500, 700}, 0, {1, 0.5f, 0.2f, 0.7f}, std::nullopt},
            {top, {0, 0, 4, 256}, {600, 900, 300, 300}, 0, Color::white(), std::nullopt, BlendMode::Additive},
        };
    };
    for (int width : {540, 1080}) {
        SCOPED_TRACE(width);
        std::vector<Picture> shown;
        for (const auto& top : {gradient, almost}) {
            SdlApp app;
            std::string error;
            if (!app.Open(width, width * 16 / 9, error)) GTEST_SKIP() << error;
            for (int i = 0; i < 3; ++i) app.ReadScreen(frame(top));
            std::optional<Picture> screen = app.ReadScreen(frame(top));
            ASSERT_TRUE(screen);
            shown.push_back(std::move(*screen));
        }
        EXPECT_TRUE(shown[0].pixels == shown[1].pixels);
    }
}

// Copies are made only for what is drawn alike on two frames in a row, and are let go once the
// scene stops drawing them.
TEST(SdlTextures, FitsWhatStaysAndLetsGoWhatIsNoLongerDrawn) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(renderer) << SDL_GetError();
    for (bool keepPixels : {false, true}) {  // as textures, and as pixels the window mixes in itself
        SCOPED_TRACE(keepPixels);
        SdlTextures textures(renderer, keepPixels);
        auto still = Gradient(40, 40, Kind::Mixed), growing = Gradient(40, 40, Kind::Mixed);
        for (int frame = 0; frame < 5; ++frame) {
            auto fitted = textures.Fitted(still, {0, 0, 40, 40, 20, 20, 0, 20, 20});
            EXPECT_EQ(fitted.made(), frame > 0) << frame;
            EXPECT_FALSE(textures.Fitted(growing, {0, 0, 40, 40, 20.f + frame, 20, 0, 20 + frame, 20}).made())
                << frame;
            int w = 0, h = 0;
            if (fitted.texture) SDL_QueryTexture(fitted.texture, nullptr, nullptr, &w, &h);
            if (fitted.surface) w = fitted.surface->w, h = fitted.surface->h;
            if (fitted.made()) {
                EXPECT_EQ(std::make_pair(w, h), std::make_pair(20, 20));
            }
            EXPECT_EQ(fitted.surface != nullptr, fitted.made() && keepPixels);
            textures.EndFrame();
        }
        EXPECT_EQ(textures.fittedCount(), 1u);
        // The growing one is no longer drawn: within a few frames it is let go, although its
        // picture is still there, while the one drawn on every frame stays.
        for (int frame = 0; frame < 10; ++frame) {
            EXPECT_TRUE(textures.Fitted(still, {0, 0, 40, 40, 20, 20, 0, 20, 20}).made()) << frame;
            textures.EndFrame();
        }
        EXPECT_EQ(textures.size(), 1u);
        // A part wholly outside the picture is nothing to draw.
        EXPECT_FALSE(textures.Fitted(still, {50, 50, 10, 10, 20, 20, 0, 20, 20}).made());
        still.reset();
        growing.reset();
        for (int frame = 0; frame < 60; ++frame) textures.EndFrame();
        EXPECT_EQ(textures.size(), 0u);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

}  // namespace
