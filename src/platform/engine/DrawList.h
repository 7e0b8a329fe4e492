#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Picture.h"

// One textured rectangle to draw. Everything is in canvas pixels with the origin at the lower
// left; src is in picture pixels with the origin at the top left, as pictures are stored.
struct DrawCommand {
    std::shared_ptr<const Picture> picture;  // none: a plain rectangle in tint
    Rect src;
    Rect dst;
    float rotation = 0;  // degrees, counter-clockwise about the centre of dst
    Color tint = Color::white();
    std::optional<Rect> clip;
};

using DrawList = std::vector<DrawCommand>;

// Walks the scene: world sprites through the main camera (by sorting order), then every canvas
// on top (by sorting order, children over parents).
DrawList BuildDrawList();
