#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Picture.h"

// Picture files from outside (downloads, the cache) and the pictures the game writes.
namespace PictureFiles {

// Decodes PNG or JPEG bytes; none when they are neither, are damaged, or describe a picture wider
// than maxWidth or taller than maxHeight (refused from the header, before any pixel is decoded).
std::optional<Picture> Decode(std::string_view bytes, int maxWidth, int maxHeight);
// The picture as PNG bytes (RGBA); empty when it cannot be encoded.
std::string EncodePng(const Picture& picture);

}  // namespace PictureFiles
