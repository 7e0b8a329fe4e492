#pragma once
#include "platform/engine/Picture.h"

// Pictures of the board drawn by code: the raised tile under each tile's picture, and the tray.
namespace TileArt {
// A rounded square with a light face, a darker edge showing at the bottom and a soft shadow.
Picture TileFace(int pixels);
// A rounded bar with one hollow per tray place.
Picture TrayBar(int places, int placePixels);
}  // namespace TileArt
