#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Picture.h"

// An SVG document of our own art: its elements that carry an id, nested as in the file, with their
// "data-" attributes and bounds, and the picture of any of them at the size it is drawn.
// Documents are read with librsvg; element ids inside <defs> (gradients, clips) are left out.
class VectorArt {
public:
    struct Element {
        std::string id;
        std::map<std::string, std::string> data;  // "data-anim" is kept as "anim"
        std::vector<int> children;                // indexes of the elements with an id directly below
        Rect bounds;  // document units, origin at the top left; the painted area (or the geometry when
                      // nothing is painted)
    };

    ~VectorArt();
    VectorArt(const VectorArt&) = delete;
    VectorArt& operator=(const VectorArt&) = delete;

    // Reads a document; nullptr (and why in error) when it is missing or not readable SVG.
    static std::shared_ptr<VectorArt> Load(const std::filesystem::path& path, std::string& error);
    static std::shared_ptr<VectorArt> Parse(const std::string& text, std::string& error);

    Vector2 size() const { return documentSize; }
    const std::vector<Element>& elements() const { return all; }
    // The elements with an id that no other element with an id holds, in document order.
    const std::vector<int>& roots() const { return top; }
    const Element* Find(const std::string& id) const;

    // The element drawn alone at scale pixels per document unit, cut to its bounds. Without
    // pictures (headless runs) a 1 × 1 clear picture stands in.
    std::shared_ptr<const Picture> Render(const Element& element, float scale) const;
    // Off in headless runs and tests: nobody looks, so nothing is rasterised.
    static bool drawPictures;

private:
    VectorArt() = default;
    bool Read(const std::string& text, std::string& error);
    void* handle = nullptr;  // the librsvg handle
    Vector2 documentSize;
    std::vector<Element> all;
    std::vector<int> top;
};
