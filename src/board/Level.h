#pragma once
#include <map>
#include <memory>

#include "board/LevelProfile.h"
#include "platform/engine/Component.h"

// The registry of the levels that can be started now, and a level placed in a scene by hand.
class Level : public Component {
public:
    // Keyed by LevelProfile::level; filled by episode loading.
    static std::map<int, std::shared_ptr<LevelProfile>> all;
    // Reserved for a tournament level; episode loading never removes it.
    static constexpr int tournamentLevel = 0;

    // Chooses level key as LevelProfile::main and, with startGame, starts it. False (and nothing
    // changed) while a panel animates or when the level is not loaded; false too when only chosen.
    static bool LoadLevel(int key, bool startGame);

    LevelProfile profile;

protected:
    // A level placed in a scene numbers itself by its place among its siblings, registers and
    // removes its object.
    void Awake() override;
};
