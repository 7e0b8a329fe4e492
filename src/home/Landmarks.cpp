/*
 * Paints map landmarks from one shared SVG document and shares each finished picture among its
 * users. Art parses the document on first need; Of and Aspect both ask it for a theme's bounds,
 * and Of caches by theme and pixel width.
 */
#include "home/Landmarks.h"

#include <cmath>
#include <iostream>
#include <map>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/FlatArt.h"
#include "platform/engine/Resources.h"
#include "platform/engine/VectorArt.h"
#include "platform/engine/World.h"

namespace Landmarks {
namespace {

// The document, read once; the pictures in use, by theme and width, held by the gates showing them.
std::shared_ptr<FlatArt> document;
// Remembers a failed load, so the file is not tried again, nor the message repeated, until the
// engine resets.
bool unreadable = false;
std::map<std::string, std::weak_ptr<const Sprite>> held;
const bool registered = (Engine::OnReset([] {
                             document.reset();
                             unreadable = false;
                             held.clear();
                         }),
                         true);

const FlatArt* Art() {
    if (!document && !unreadable) {
        std::string error;
        if (auto text = Resources::LoadText("map/landmarks.svg")) document = FlatArt::Parse(*text, error);
        else error = "map/landmarks.svg is missing";
        if (!document) {
            std::cerr << "quorlin: the map's landmarks: " << error << "\n";
            unreadable = true;
        }
    }
    return document.get();
}

SpritePtr Clear() {
    static SpritePtr clear = Sprite::Make("no landmark", Picture(1, 1));
    return clear;
}

}  // namespace

float Aspect(const std::string& theme) {
    const FlatArt* art = Art();
    std::optional<Rect> box = art ? art->Bounds(theme) : std::nullopt;
    // Bounds 200 wide and 300 high give 1.5; an unknown theme or an empty width gives 0, avoiding
    // a division by zero.
    return box && box->width > 0 ? box->height / box->width : 0;
}

SpritePtr Of(const std::string& theme, float width) {
    const FlatArt* art = Art();
    std::optional<Rect> box = art ? art->Bounds(theme) : std::nullopt;
    if (!box || box->width <= 0 || !VectorArt::drawPictures) return Clear();
    // Whole pixels make near-equal widths share a picture: 150.4 at scale 2 is 300.8, so 301. The
    // floor of 1 keeps the picture from vanishing.
    const float pixels = std::max(1.f, std::round(width * Screen::scale));
    std::weak_ptr<const Sprite>& slot = held[theme + "|" + std::to_string(static_cast<int>(pixels))];
    if (SpritePtr sprite = slot.lock()) return sprite;
    SpritePtr sprite = Sprite::Make("landmark " + theme, art->Paint(theme, pixels / box->width));
    slot = sprite;
    // Sweeps out pictures nobody holds any more; the new entry survives because sprite still owns
    // it.
    std::erase_if(held, [](const auto& entry) { return entry.second.expired(); });
    return sprite;
}

}  // namespace Landmarks
