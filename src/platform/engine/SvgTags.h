#pragma once
#include <map>
#include <string>
#include <vector>

// One tag of an SVG document of our own art, as read in order: its name and attributes.
struct SvgTag {
    std::string name;
    std::map<std::string, std::string> attributes;
    bool closing = false;      // </g>
    bool selfClosing = false;  // <circle ... />
};

// Reads the tags of the file in order; comments, declarations and text are passed over. Enough
// for the structure of our own art: nesting, ids and attributes.
std::vector<SvgTag> ReadSvgTags(const std::string& text);
