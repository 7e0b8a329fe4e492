#pragma once
#include <string>
#include <vector>

#include "platform/engine/Picture.h"

// How alike two tile pictures look at a glance: both laid on the tile's face, seen small and
// through each kind of colour vision, compared pixel by pixel as a person's eye tells colours apart.
namespace PictureLikeness {

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia, Grey };
const std::vector<Vision>& AllVisions();
std::string VisionName(Vision vision);

// The pixel size of a tile's picture as a glance takes it in: small enough that details blur.
inline constexpr int glanceSize = 24;
// Pairs closer than this, in mean colour difference (CIE76 units), are mistaken at a glance.
inline constexpr double mistakenBelow = 13;

// The mean colour difference of the two pictures seen at a glance with one kind of vision; 0 for
// identical pictures, about 100 between black and white.
double Difference(const Picture& a, const Picture& b, Vision vision);

struct Pair {
    int first = 0, second = 0;       // indices in the set
    double difference = 0;           // the smallest over every kind of vision
    Vision vision = Vision::Normal;  // the vision that sees them closest
};

// Every pair of the set, closest first.
std::vector<Pair> ClosestPairs(const std::vector<Picture>& set);

}  // namespace PictureLikeness
