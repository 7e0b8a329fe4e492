#pragma once
#include <vector>

#include "platform/engine/Component.h"

// A price marker of a decoration mission in the room. Every live marker is listed in all.
class CheckMission : public Component {
public:
    static std::vector<GameObject*> all;

protected:
    void Awake() override;
    void OnDestroy() override;
};
