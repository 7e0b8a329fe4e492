#include "decoration/CheckMission.h"

#include <algorithm>

#include "platform/engine/Engine.h"

std::vector<GameObject*> CheckMission::all;

namespace {
const bool registered = (Engine::OnReset([] { CheckMission::all.clear(); }), true);
}

void CheckMission::Awake() {
    all.push_back(gameObject);
}

void CheckMission::OnDestroy() {
    std::erase(all, gameObject);
}
