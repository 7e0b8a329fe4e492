#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Picture.h"

// How a drawing mixes with what is under it: by its alpha, or added on (glows, sparks).
enum class BlendMode { Normal, Additive };

// A corner of a drawn triangle: canvas pixels (origin at the lower left), its tint, and its place
// in the picture from 0 to 1 (origin at the top left).
struct Vertex {
    Vector2 position;
    Color color = Color::white();
    Vector2 uv;
    bool operator==(const Vertex&) const = default;
};

// One textured rectangle to draw, or a list of triangles. Everything is in canvas pixels with the
// origin at the lower left; src is in picture pixels with the origin at the top left, as pictures
// are stored.
struct DrawCommand {
    std::shared_ptr<const Picture> picture;  // none: a plain rectangle in tint
    Rect src;
    Rect dst;
    float rotation = 0;  // degrees, counter-clockwise about the centre of dst
    Color tint = Color::white();
    std::optional<Rect> clip;
    BlendMode blend = BlendMode::Normal;
    // When not empty, three corners per triangle drawn with the picture instead of src and dst.
    std::vector<Vertex> triangles{};
    bool operator==(const DrawCommand&) const = default;
};

using DrawList = std::vector<DrawCommand>;

// Walks the scene: world sprites through the main camera (by sorting order), then every canvas
// on top (by sorting order, children over parents).
DrawList BuildDrawList();
