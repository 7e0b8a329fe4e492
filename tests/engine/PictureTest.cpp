/*
 * Checks that a picture's main colour is one of its own colours, that a hue goes before grey, and
 * that white is the answer when no pixel shows.
 */
#include <gtest/gtest.h>

#include "platform/engine/Picture.h"

namespace {

// A picture of ten pixels: so many of each colour, the rest transparent.
Picture Made(std::vector<std::pair<Color, int>> parts) {
    // The counts may add up to ten at most, since x runs on from one part to the next.
    Picture p(10, 1);
    int x = 0;
    for (auto& [colour, count] : parts)
        for (int i = 0; i < count; ++i) p.at(x++, 0) = Picture::Pack(colour);
    return p;
}

TEST(Picture, TheMainColourIsTheLargestHueNotAMixOfThem) {
    const Color red{1, 0, 0, 1}, green{0, 0.8f, 0, 1}, grey{0.5f, 0.5f, 0.5f, 1};
    // Two green pixels beat eight grey ones: grey wins only where there is no hue.
    struct Case {
        const char* name;
        Picture picture;
        Color main;
    } cases[] = {
        {"red over green", Made({{red, 4}, {green, 3}}), red},
        {"colour over much grey", Made({{grey, 8}, {green, 2}}), green},
        {"grey only", Made({{grey, 5}}), grey},
        {"nothing shows", Made({}), Color::white()},
    };
    for (const Case& c : cases) {
        Color got = c.picture.MainColor();
        EXPECT_NEAR(got.r, c.main.r, 0.01f) << c.name;
        EXPECT_NEAR(got.g, c.main.g, 0.01f) << c.name;
        EXPECT_NEAR(got.b, c.main.b, 0.01f) << c.name;
    }
}

}  // namespace
