#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/Settings.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/PaymentStore.h"

// The outside services the scene talks to. Each one left empty is the desktop's sandbox, set up
// from the settings; tests put their scripted doubles here.
struct SceneServices {
    std::shared_ptr<AdNetwork> ads{};
    std::shared_ptr<PaymentStore> store{};
};

class GameObject;
struct GameContext;

// Builds the game's scene: every main component, page, panel and template, in one place, and
// answers its context, which lives until the engine resets. With the default settings the game
// is offline.
GameContext& BuildScene(const Settings& settings = {}, const SceneServices& services = {});

// The context of the scene built on root (BuildScene's "Game"); none for any other object.
const GameContext* SceneContextOf(const GameObject* root);

// Opens a page of game by name as soon as no page animates (the --show-page option).
void ShowPageWhenIdle(const GameContext& game, const std::string& page);

// The names of the scene's pages, for --help. Builds the scene on an engine of its own: call it
// while no other engine runs.
std::vector<std::string> ScenePageNames();
// The names --show-page opens: the scene's pages and the pages of the main screen's strip. Builds
// the scene on an engine of its own, like ScenePageNames.
std::vector<std::string> ShowablePageNames();
