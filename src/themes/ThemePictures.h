#pragma once
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Picture.h"

// The pictures of the themes, drawn by our code from the colour emoji and text fonts.
namespace ThemePictures {

// The 20 tile pictures of a tile theme by its name ("Default", "Fruits", … "Numbers"); picture c
// is the picture of tile colour c. An unknown name gives the Default set.
std::vector<SpritePtr> TileSet(const std::string& theme);
// Picture index of that set alone, for what shows only a few of a set; none past its end.
SpritePtr TilePicture(const std::string& theme, size_t index);
// The symbols of an emoji theme, or the characters of a letter theme, in colour order.
const std::vector<std::string>& Symbols(const std::string& theme);
const std::vector<std::string>& TileThemes();

// Builds the full-screen background of a background theme ("Default", "Baking", … "Spring")
// under parent: a gradient with a sparse pattern of fitting emoji. The object is named after it.
GameObject* BuildBackground(const std::string& theme, GameObject* parent);
// The colour of a background theme's gradient at t (0 the top, 1 the bottom), and its motifs.
Color BackdropColour(const std::string& theme, float t);
const std::vector<std::string>& BackdropMotifs(const std::string& theme);
const std::vector<std::string>& BackgroundThemes();
// A small picture of a background under parent, filling it: its gradient and its motifs.
GameObject* BackgroundPreview(const std::string& theme, GameObject* parent);

}  // namespace ThemePictures
