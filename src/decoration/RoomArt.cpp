#include "decoration/RoomArt.h"

#include <iostream>
#include <map>
#include <string>

#include "decoration/DecorationCamera.h"
#include "decoration/RoomTemplates.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/World.h"

namespace {
// The pictures in use, by document, element and resolution: a room built again while its pictures
// are held (the replay of a finished room) is not drawn again. Nothing keeps a picture here.
std::map<std::string, std::weak_ptr<const Picture>> held;
const bool registered = (Engine::OnReset([] { held.clear(); }), true);

// The pictures are made at the size the room's camera shows them in the window.
float PixelsPerDocUnit(const DecorationCamera* camera) {
    float worldUnitsAcross = 10.8f * 2 * 0.45f;
    float canvasAcross = Canvas::referenceWidth;
    if (camera) {
        worldUnitsAcross = camera->base_field_width * 2 * camera->targetSizeMultiple;
        if (camera->targetCamera) canvasAcross = camera->targetCamera->ViewRect().width;
    }
    return canvasAcross * Screen::scale / worldUnitsAcross / RoomTemplates::DocumentUnitsPerWorldUnit;
}
}  // namespace

void RoomArt::Add(SpriteRenderer* renderer, int element) {
    parts.push_back({renderer, element});
}

void RoomArt::Paint() {
    if (isPainted) return;
    if (!art) {
        std::string error;
        art = VectorArt::Load(svg, error);
        if (!art) std::cerr << "quorlin: room art " << error << "\n";
    }
    if (!art) return;
    isPainted = true;
    const float scale = PixelsPerDocUnit(camera);
    const std::string prefix = svg.string() + "|" + std::to_string(scale) + "|";
    for (const Part& part : parts) {
        const VectorArt::Element& e = art->elements()[static_cast<size_t>(part.element)];
        std::weak_ptr<const Picture>& slot = held[prefix + e.id];
        std::shared_ptr<const Picture> picture = slot.lock();
        if (!picture) slot = picture = art->Render(e, scale);
        auto sprite = std::make_shared<Sprite>();
        sprite->name = e.id;
        sprite->picture = std::move(picture);
        part.renderer->sprite = std::move(sprite);
    }
    art.reset();
    std::erase_if(held, [](const auto& entry) { return entry.second.expired(); });
    Engine::RequestRedraw();
}

void RoomArt::Drop() {
    if (!isPainted) return;
    isPainted = false;
    for (const Part& part : parts) part.renderer->sprite = nullptr;
    std::erase_if(held, [](const auto& entry) { return entry.second.expired(); });
}
