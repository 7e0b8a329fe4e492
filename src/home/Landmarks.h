#pragma once
#include <string>

#include "platform/engine/Picture.h"

// The landmarks of the map's chapters: our own flat art (assets/map/landmarks.svg), one drawing to
// each background theme, painted by our code at the size the window shows it, when a chapter's
// gate first comes into view.
namespace Landmarks {

// The landmark of a background theme as wide as width canvas pixels, its height as drawn; shared
// while any gate shows it. A clear picture where there is none (or nothing is drawn: headless).
SpritePtr Of(const std::string& theme, float width);
// How tall the landmark stands for each canvas pixel of its width.
float Aspect(const std::string& theme);

}  // namespace Landmarks
