#include <gtest/gtest.h>

#include "platform/engine/FlatArt.h"

namespace {

std::shared_ptr<FlatArt> Read(const std::string& body, const std::string& size = "100") {
    std::string error;
    auto art = FlatArt::Parse("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + size + "\" height=\"" + size +
                                  "\">" + body + "</svg>",
                              error);
    EXPECT_TRUE(art) << error;
    return art;
}

Color At(const Picture& p, int x, int y) {
    return Picture::Unpack(p.at(x, y));
}

// Each shape the art is made of, painted alone at 1 pixel a unit: where it covers, what colour,
// how much, and where it leaves the picture clear.
struct ShapeCase {
    const char* name;
    const char* svg;
    Rect bounds;  // of the element "a", top left and size
    struct Probe {
        int x, y;
        uint32_t rgb;
        float alpha;
    };
    std::vector<Probe> probes;  // in the painted picture, which starts at the bounds' corner
};

class Shapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, PaintWhereAndHowTheFileSays) {
    const ShapeCase& c = GetParam();
    auto art = Read(c.svg);
    ASSERT_TRUE(art);
    std::optional<Rect> bounds = art->Bounds("a");
    ASSERT_TRUE(bounds);
    EXPECT_NEAR(bounds->x, c.bounds.x, 0.6f);
    EXPECT_NEAR(bounds->y, c.bounds.y, 0.6f);
    EXPECT_NEAR(bounds->width, c.bounds.width, 0.6f);
    EXPECT_NEAR(bounds->height, c.bounds.height, 0.6f);
    Picture p = art->Paint("a", 1);
    for (const auto& probe : c.probes) {
        Color got = At(p, probe.x, probe.y);
        EXPECT_NEAR(got.a, probe.alpha, 0.06f) << probe.x << "," << probe.y;
        if (probe.alpha > 0) {
            Color want = Color::Hex(probe.rgb);
            EXPECT_NEAR(got.r, want.r, 0.02f) << probe.x << "," << probe.y;
            EXPECT_NEAR(got.g, want.g, 0.02f) << probe.x << "," << probe.y;
            EXPECT_NEAR(got.b, want.b, 0.02f) << probe.x << "," << probe.y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Elements, Shapes,
    testing::Values(
        ShapeCase{"rect", R"svg(<rect id="a" x="10" y="20" width="40" height="10" fill="#ff0000"/>)svg",
                  {10, 20, 40, 10}, {{0, 0, 0xFF0000, 1}, {39, 9, 0xFF0000, 1}}},
        // Half a pixel of the edge is half covered.
        ShapeCase{"edge", R"svg(<g id="a"><rect x="0" y="0" width="10.5" height="4" fill="#00ff00"/><rect x="0" y="0" width="12" height="1" fill="none"/></g>)svg",
                  {0, 0, 10.5f, 4}, {{10, 2, 0x00FF00, 0.5f}, {9, 2, 0x00FF00, 1}}},
        ShapeCase{"circle", R"svg(<circle id="a" cx="50" cy="50" r="20" fill="#0000ff"/>)svg",
                  {30, 30, 40, 40}, {{20, 20, 0x0000FF, 1}, {1, 1, 0, 0}, {39, 20, 0x0000FF, 0.92f}}},
        // A path in relative steps, with a curve; the group moves and scales it, and fades it.
        ShapeCase{"path in a group", R"svg(<g transform="translate(10,0) scale(2)" opacity="0.5"><path id="a" d="M0 0 h10 v10 q-5 5 -10 0 z" fill="#fff"/></g>)svg",
                  {10, 0, 20, 25}, {{2, 2, 0xFFFFFF, 0.5f}, {10, 22, 0xFFFFFF, 0.5f}, {1, 23, 0, 0}}},
        // A hole cut by the even-odd rule, and a fill the group hands down.
        ShapeCase{"hole", R"svg(<g fill="#808080"><path id="a" fill-rule="evenodd" d="M0 0H30V30H0Z M10 10H20V20H10Z"/></g>)svg",
                  {0, 0, 30, 30}, {{5, 5, 0x808080, 1}, {15, 15, 0, 0}}},
        // A gradient from top to bottom over the shape's own box, an opacity in its style.
        ShapeCase{"gradient", R"svg(<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#000000"/><stop offset="100%" stop-color="#ffffff"/></linearGradient></defs>
                  <polygon id="a" points="0,50 40,50 40,90 0,90" fill="url(#g)" style="fill-opacity:0.5"/>)svg",
                  {0, 50, 40, 40}, {{20, 0, 0x030303, 0.5f}, {20, 39, 0xFCFCFC, 0.5f}, {20, 20, 0x838383, 0.5f}}}),
    [](const auto& info) {
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), ' ', '_');
        std::replace(n.begin(), n.end(), '-', '_');
        return n;
    });

// A group paints its shapes in order, the later over the earlier; what has no id of its own is
// painted with the group around it; a shape outside the group is not.
TEST(FlatArt, AGroupPaintsItsShapesInOrder) {
    auto art = Read(R"svg(<g id="house"><rect x="0" y="0" width="20" height="20" fill="#ff0000"/>
                       <rect id="door" x="5" y="10" width="10" height="10" fill="#0000ff"/></g>
                       <rect id="far" x="60" y="60" width="10" height="10" fill="#00ff00"/>)svg");
    ASSERT_TRUE(art);
    EXPECT_EQ(art->ids(), (std::vector<std::string>{"house", "door", "far"}));
    Picture house = art->Paint("house", 2);
    ASSERT_EQ(house.width, 40);
    ASSERT_EQ(house.height, 40);
    EXPECT_EQ(At(house, 4, 4).r, 1);
    EXPECT_EQ(At(house, 20, 30).b, 1);
    Picture door = art->Paint("door", 1);
    EXPECT_EQ(door.width, 10);
}

TEST(FlatArt, WhatCannotBePaintedSaysWhy) {
    std::string error;
    EXPECT_FALSE(FlatArt::Parse("not svg at all", error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(FlatArt::Parse(R"svg(<svg width="10" height="10"><rect x="0" y="0" width="5" height="5" fill="none"/></svg>)svg", error));
    EXPECT_EQ(error, "no shape to paint");
    auto art = Read(R"svg(<rect id="a" x="0" y="0" width="5" height="5" fill="#fff"/><path id="b" d="M 0 0 L 5"/>)svg");
    ASSERT_TRUE(art);
    EXPECT_FALSE(art->Bounds("nope"));
    EXPECT_FALSE(art->Bounds("b"));  // a broken path paints nothing
    EXPECT_EQ(art->Paint("nope", 1).width, 1);
}

}  // namespace
