#pragma once
#include "platform/engine/Component.h"

// The decoration room. Until the room is built it holds no missions, so there is nothing to refresh.
class DecorationAssistant : public Component {
public:
    static DecorationAssistant* main;
    // Set by the start-up once the quest table is ready; the room waits for it.
    bool QuestDataInitialized = false;
    // Brings the mission markers up to date with the player's gems and progress.
    void RefreshCheckMissions(bool animate);

protected:
    void Awake() override { main = this; }
    void OnDestroy() override {
        if (main == this) main = nullptr;
    }
};
