#pragma once
#include <string>

#include "platform/engine/Component.h"

class Slot;
class SpriteRenderer;

// A selection marker over one tile. No game rule shows it.
class GameCursor : public Component {
public:
    // Shows the marker on tile (hides it for none).
    void SetSlot(Slot* tile);
    Slot* GetSlot() const { return selected; }
    bool isActive() const { return selected != nullptr; }
    void SetSortLayer(const std::string& layer, int order);

    std::string sortingLayer = "Default";

protected:
    void Start() override;

private:
    Slot* selected = nullptr;
};
