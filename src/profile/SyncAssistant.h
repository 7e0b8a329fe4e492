#pragma once
#include "platform/engine/Component.h"

// The start-up synchronisation with the server. Until it runs, there is nothing to wait for.
class SyncAssistant : public Component {
public:
    static SyncAssistant* main;
    bool IsSyncDone() const { return isSyncDone; }
    bool isSyncDone = true;

protected:
    void Awake() override { main = this; }
    void OnDestroy() override {
        if (main == this) main = nullptr;
    }
};
