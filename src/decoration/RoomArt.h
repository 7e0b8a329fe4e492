#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/VectorArt.h"

class DecorationCamera;
class SpriteRenderer;

// The pictures of a built room. The room is built as objects alone; its pictures are drawn from
// its art when it comes into view, at the size its camera shows them, and let go of when it has
// been out of view for a while. The art itself (the document read by librsvg, some megabytes) is
// let go of once the pictures are drawn and read again for the next drawing.
class RoomArt : public Component {
public:
    // The art the room was built from, which the first Paint draws from; svg is where it lies.
    // The pictures are drawn at the size the camera (if any) shows them.
    RoomArt(std::filesystem::path svg, std::shared_ptr<const VectorArt> art, const DecorationCamera* camera)
        : svg(std::move(svg)), art(std::move(art)), camera(camera) {}

    // The renderer shows the art's element (its index in the art's elements) once painted.
    void Add(SpriteRenderer* renderer, int element);
    // Draws the pictures, unless they are drawn; a room built again while another holds its
    // pictures (the replay of a finished room) takes them as they are.
    void Paint();
    // Lets go of every picture: the renderers show nothing until the next Paint.
    void Drop();
    bool painted() const { return isPainted; }

private:
    struct Part {
        SpriteRenderer* renderer;
        int element;
    };
    std::filesystem::path svg;
    std::shared_ptr<const VectorArt> art;
    const DecorationCamera* camera;
    std::vector<Part> parts;
    bool isPainted = false;
};
