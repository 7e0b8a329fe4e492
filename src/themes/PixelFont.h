#pragma once
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "utils/GameContext.h"

class GameObject;

// Letters made of tiles: whenever shown, each child's picture becomes a tile of the current theme
// drawn at random.
class PixelFont : public Component {
public:
    // The tiles are the context's themes'.
    explicit PixelFont(const GameContext& game) : game(game) {}

protected:
    void OnEnable() override;

private:
    const GameContext& game;
};

// A word spelled in tiles: each lit pixel of a 5 × 7 letter is a small tile whose picture a
// PixelFont draws from the current theme each time the word shows. Knows the letters of the
// game's name; cell is the size of one pixel.
GameObject* PixelWord(GameObject* parent, const std::string& name, std::string_view word, float cell,
                      Vector2 anchor, Vector2 position, const GameContext& game);
