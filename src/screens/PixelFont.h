#pragma once
#include "platform/engine/Component.h"

// Letters made of tiles: whenever shown, each child's picture becomes a tile of the current theme
// drawn at random.
class PixelFont : public Component {
protected:
    void OnEnable() override;
};
