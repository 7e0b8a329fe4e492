#pragma once
#include "app/Scene.h"
#include "platform/engine/GameObject.h"
#include "utils/GameContext.h"

// The parts of the scene the test built with BuildScene, found on its root; all empty while there
// is none.
inline const GameContext& TestScene() {
    static const GameContext none;
    const GameContext* game = SceneContextOf(GameObject::FindInScene("Game"));
    return game ? *game : none;
}
