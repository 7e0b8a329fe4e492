#pragma once
#include <string>

#include "platform/engine/Button.h"

// An in-level booster button: starts its booster while the player owns some, else opens the
// booster store.
class BoosterButton : public Component {
public:
    enum class BoosterButtonType { Redo = 0, Hint = 1, Shuffle = 2 };

    static std::string boosterSelectedId;  // the booster last asked for
    // The item key of a booster: "redo", "hint" or "shuffle".
    static const char* KeyOf(BoosterButtonType type);

    explicit BoosterButton(BoosterButtonType type, bool isTutorial = false)
        : type(type), isTutorial(isTutorial) {}

    std::string boosterItemId;
    BoosterButtonType type;
    bool isTutorial;
    Button* bnt = nullptr;

    void OnClick();

protected:
    void Awake() override;
};
