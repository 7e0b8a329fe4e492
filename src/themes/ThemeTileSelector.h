#pragma once
#include <string>

#include "platform/engine/Component.h"

// The page that presents a newly obtained tile theme ("UnlockTile").
class ThemeTileSelector : public Component {
public:
    static std::string unlocktile;      // the theme to present
    GameObject* tile_parent = nullptr;  // one child per tile theme, named after it

    static void SetUnlockTitle(const std::string& _unlocktile) { unlocktile = _unlocktile; }

protected:
    void OnEnable() override;
};
