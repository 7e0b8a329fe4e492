// The quest table as a copy in the data folder may hold it, plain or compressed: read into the
// table, and every status rule run over what was read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "decoration/DataAssistantS.h"
#include "decoration/QuestData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    QuestData table;
    table.UpdateQuestInfo(DataAssistantS::ParseQuests(text, error));
    table.UpdateQuest({});
    for (int round = 0; round < 3; ++round) {
        table.UpdateMatchedQuest(round * 50);
        for (QuestInfo* quest : table.GetShowingQuestInfoList()) table.SetQuestComplete(quest->Id, nullptr);
    }
    table.GetMatchedQuestInfoList();
    return 0;
}
