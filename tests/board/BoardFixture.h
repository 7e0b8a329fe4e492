#pragma once
#include <vector>

#include "EngineFixture.h"
#include "app/LevelRunner.h"
#include "app/Scene.h"
#include "board/BoxAssistant.h"
#include "board/FieldAssistant.h"
#include "board/GameCamera.h"
#include "board/SessionAssistant.h"
#include "board/Slot.h"
#include "platform/engine/EventSystem.h"
#include "utils/ProjectParameters.h"

// A board scene on a fresh engine; levels are given as lists of places. The session's test mode
// keeps the game's start-up from loading and starting levels of its own.
class BoardTest : public EngineTest {
protected:
    GameContext* game = nullptr;  // the scene's
    // The desktop's sandbox ad network, its test advertisement on the screen, unless a test sets
    // its own.
    Settings settings{.ads = "ok"};
    SceneServices services;

    void SetUp() override {
        game = &BuildScene(settings, services);
        SessionAssistant::main->TestMode = true;
    }

    static LevelProfile MakeLevel(const std::vector<int3>& places, int floors = 1, int width = 9,
                                  int height = 9) {
        LevelProfile profile;
        profile.level = 1;
        profile.floors = floors;
        profile.width = width;
        profile.height = height;
        for (const int3& p : places) profile.slots->emplace_back(p);
        return profile;
    }

    // Starts the level and waits until the board has appeared.
    void Play(const LevelProfile& profile) {
        StartLevelFromProfile(profile);
        // The start shows the loading page first; the level before plays on until then.
        ASSERT_TRUE(run.RunUntil([] { return !SessionAssistant::main->isPlaying; }, 5));
        ASSERT_TRUE(run.RunUntil(
            [] { return SessionAssistant::main->isPlaying && !Slot::all.empty() && Slot::busyList.empty(); },
            5));
    }

    // A one-floor row of tiles at (x, 0) with the given colours.
    void PlayRow(const std::vector<int>& colours) {
        std::vector<int3> places;
        for (int x = 0; x < static_cast<int>(colours.size()); ++x) places.emplace_back(0, x, 0);
        Play(MakeLevel(places));
        for (int x = 0; x < static_cast<int>(colours.size()); ++x) Tile(0, x, 0)->SetColorId(colours[x]);
    }

    static Slot* Tile(int floor, int x, int y) { return Slot::GetSlot(floor, x, y); }

    // Taps a tile where the player sees it.
    static void Tap(Slot* tile) {
        EventSystem::Tap(Camera::main->WorldToScreenPoint(tile->transform().position()));
    }

    bool Settle() {
        return run.RunUntil([] { return Slot::busyList.empty(); }, 5);
    }

    static std::vector<int> TrayColours() {
        std::vector<int> colours;
        for (Slot* s : BoxAssistant::main->slots) colours.push_back(s->color_id);
        return colours;
    }
};
