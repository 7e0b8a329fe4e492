#include "themes/PictureLikeness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace PictureLikeness {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Dichromat simulations in linear RGB at full severity (Machado, Oliveira and Fernandes, 2009).
const Matrix& SimulationOf(Vision vision) {
    static const Matrix identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    static const Matrix protanopia{
        {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
    static const Matrix deuteranopia{
        {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
    static const Matrix tritanopia{
        {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};
    static const Matrix grey{{{0.2126, 0.7152, 0.0722}, {0.2126, 0.7152, 0.0722}, {0.2126, 0.7152, 0.0722}}};
    switch (vision) {
        case Vision::Protanopia:
            return protanopia;
        case Vision::Deuteranopia:
            return deuteranopia;
        case Vision::Tritanopia:
            return tritanopia;
        case Vision::Grey:
            return grey;
        default:
            return identity;
    }
}

double ToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

struct Lab {
    double l, a, b;
};

// Linear RGB (D65) to CIELAB.
Lab ToLab(double r, double g, double b) {
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Distance(const Lab& a, const Lab& b) {
    return std::sqrt((a.l - b.l) * (a.l - b.l) + (a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b));
}

// The colour a picture stands on: the commonest colour of its outer ring. An emoji stands on the
// bare tile (transparent); a letter stands on its own coloured square.
Color GroundOf(const Picture& picture) {
    struct Bucket {
        int count = 0;
        Color sum{0, 0, 0, 0};
    };
    std::map<uint32_t, Bucket> counts;
    int bare = 0, ring = 0;
    auto count = [&](int x, int y) {
        ++ring;
        Color c = Picture::Unpack(picture.at(x, y));
        if (c.a < 0.5f) {
            ++bare;
            return;
        }
        // Coarsely, so the shading of a square still counts as one colour.
        Bucket& bucket = counts[Picture::Pack(
            Color{std::round(c.r * 4) / 4, std::round(c.g * 4) / 4, std::round(c.b * 4) / 4, 1})];
        ++bucket.count;
        bucket.sum = bucket.sum + c;
    };
    for (int x = 0; x < picture.width; ++x) count(x, 1), count(x, picture.height - 2);
    for (int y = 0; y < picture.height; ++y) count(1, y), count(picture.width - 2, y);
    // Rounded corners leave part of a square's ring bare; an emoji's ring is almost all bare.
    if (counts.empty() || bare * 10 > ring * 6) return Color::clear();
    const Bucket& commonest = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                                  return a.second.count < b.second.count;
                              })->second;
    return commonest.sum * (1.f / static_cast<float>(commonest.count));
}

// One picture as the eye takes it in at a glance.
struct Glance {
    std::vector<Lab> colours;   // on the tile's face, at the glance size
    std::vector<bool> covered;  // the picture draws here, not only the tile's face
    std::vector<bool> figure;   // the picture's figure: what stands out from its ground
};

Glance Seen(const Picture& picture, Vision vision) {
    const Color face = Color::Hex(0xFFFDF6);
    const Matrix& m = SimulationOf(vision);
    auto see = [&](Color c) {
        const double rgb[3] = {ToLinear(c.r * c.a + face.r * (1 - c.a)),
                               ToLinear(c.g * c.a + face.g * (1 - c.a)),
                               ToLinear(c.b * c.a + face.b * (1 - c.a))};
        double out[3];
        for (int i = 0; i < 3; ++i)
            out[i] = std::clamp(m[i][0] * rgb[0] + m[i][1] * rgb[1] + m[i][2] * rgb[2], 0.0, 1.0);
        return ToLab(out[0], out[1], out[2]);
    };
    const Lab ground = see(GroundOf(picture));
    Picture small = picture.Downscaled(glanceSize, glanceSize);
    Glance glance;
    for (uint32_t pixel : small.pixels) {
        Color c = Picture::Unpack(pixel);
        glance.colours.push_back(see(c));
        glance.covered.push_back(c.a > 0.1f);
        glance.figure.push_back(Distance(glance.colours.back(), ground) > 12);
    }
    return glance;
}

// The mean colour difference over the places where either picture has `mask` set: the bare face
// around two emoji, or the shared ground of two letters, says nothing about how alike they are.
double MeanOver(const Glance& a, const Glance& b, std::vector<bool> Glance::*mask) {
    double sum = 0;
    int places = 0;
    for (size_t i = 0; i < a.colours.size(); ++i) {
        if (!(a.*mask)[i] && !(b.*mask)[i]) continue;
        sum += Distance(a.colours[i], b.colours[i]);
        ++places;
    }
    return places == 0 ? 0 : sum / places;
}

// Two pictures are told apart by their colours or by their figures, whichever differs more.
double Unlikeness(const Glance& a, const Glance& b) {
    return std::max(MeanOver(a, b, &Glance::covered), MeanOver(a, b, &Glance::figure));
}

}  // namespace

const std::vector<Vision>& AllVisions() {
    static const std::vector<Vision> all = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
                                            Vision::Tritanopia, Vision::Grey};
    return all;
}

std::string VisionName(Vision vision) {
    switch (vision) {
        case Vision::Protanopia:
            return "protanopia";
        case Vision::Deuteranopia:
            return "deuteranopia";
        case Vision::Tritanopia:
            return "tritanopia";
        case Vision::Grey:
            return "grey";
        default:
            return "normal";
    }
}

double Difference(const Picture& a, const Picture& b, Vision vision) {
    return Unlikeness(Seen(a, vision), Seen(b, vision));
}

std::vector<Pair> ClosestPairs(const std::vector<Picture>& set) {
    std::vector<std::vector<Glance>> seen;  // by vision, then picture
    for (Vision vision : AllVisions()) {
        seen.emplace_back();
        for (const Picture& picture : set) seen.back().push_back(Seen(picture, vision));
    }
    std::vector<Pair> pairs;
    for (size_t i = 0; i < set.size(); ++i)
        for (size_t j = i + 1; j < set.size(); ++j) {
            Pair pair{static_cast<int>(i), static_cast<int>(j), 1e9, Vision::Normal};
            for (size_t v = 0; v < AllVisions().size(); ++v) {
                double d = Unlikeness(seen[v][i], seen[v][j]);
                if (d < pair.difference) {
                    pair.difference = d;
                    pair.vision = AllVisions()[v];
                }
            }
            pairs.push_back(pair);
        }
    std::sort(pairs.begin(), pairs.end(),
              [](const Pair& a, const Pair& b) { return a.difference < b.difference; });
    return pairs;
}

}  // namespace PictureLikeness
