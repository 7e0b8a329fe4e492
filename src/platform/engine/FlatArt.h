#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Picture.h"

// Flat art of our own in a small part of SVG, painted by our own code: filled shapes (path, rect,
// circle, ellipse, polygon) in flat colours or linear gradients, in groups that move, scale, turn
// and fade them. No library is opened for it, so a page can show such art at the cost of its
// pictures alone, on every backend. What it does not read (strokes, arcs, text, filters) is left
// out of the picture; the art is drawn within that.
class FlatArt {
public:
    // Reads a document; nullptr (and why in error) when it holds no shape it can paint.
    static std::shared_ptr<FlatArt> Parse(const std::string& text, std::string& error);

    Vector2 size() const { return documentSize; }
    // The ids of the groups (and shapes) that carry one, in document order.
    std::vector<std::string> ids() const;
    // The painted area of an element with an id, in document units (x, y its top left corner, y
    // growing down as in the file); none when no element has that id or it holds no shape.
    std::optional<Rect> Bounds(const std::string& id) const;
    // The element painted alone at scale pixels per document unit, cut to its bounds; a 1 × 1 clear
    // picture when there is no such element.
    Picture Paint(const std::string& id, float scale) const;

    struct Stop {
        float offset;
        Color colour;
    };
    struct Fill {
        Color colour;                  // a flat fill
        Vector2 from{0, 0}, to{0, 1};  // a gradient's line, in the shape's bounding box (0..1)
        std::vector<Stop> stops;       // a gradient's colours; none: flat
    };
    struct Shape {
        std::vector<std::vector<Vector2>> contours;  // closed, in document units
        Fill fill;
        float opacity = 1;
        bool evenOdd = false;
        Rect bounds;              // of the contours, as Bounds gives them
        std::vector<int> owners;  // the elements with an id that hold it
    };

private:
    FlatArt() = default;
    Vector2 documentSize;
    std::vector<std::string> names;  // element index → id
    std::vector<Shape> shapes;
    friend struct FlatArtReader;
};
