#pragma once
#include "decoration/QuestData.h"
#include "utils/Singleton.h"

// Loads the game's data files: for now the quest table, which starts empty.
class DataAssistantS : public Singleton<DataAssistantS> {
public:
    // Starts the load; IsInitialized holds once the quest table is ready.
    void Initialize() {
        questData = QuestData();
        isInitialized = true;
    }
    bool IsInitialized() const { return isInitialized; }
    QuestData& GetQuestData() { return questData; }

private:
    QuestData questData;
    bool isInitialized = false;
};
