#pragma once
#include <map>
#include <string>

#include "platform/engine/Clip.h"
#include "platform/engine/Component.h"

// Plays a clip when a boolean parameter changes: the "true" clip when it is set, the "false" clip
// when it is cleared. Runs on real time, so it plays while the game's time is stopped.
class Animator : public Component {
public:
    struct BoolState {
        Clip onTrue, onFalse;
    };
    std::map<std::string, BoolState> states;

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    bool playing() const { return clip != nullptr; }

protected:
    void Update() override;

private:
    std::map<std::string, bool> values;
    const Clip* clip = nullptr;
    float time = 0;
};
