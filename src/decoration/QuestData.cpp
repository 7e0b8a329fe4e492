#include "decoration/QuestData.h"

#include "platform/engine/Engine.h"
#include "profile/ProfileAssistant.h"

namespace {
std::vector<std::pair<int, std::function<void()>>> mainQuestUpdate;
int lastListener = 0;
const bool registered = (Engine::OnReset([] {
                             mainQuestUpdate.clear();
                             lastListener = 0;
                         }),
                         true);
}  // namespace

int QuestData::AddMainQuestUpdate(std::function<void()> listener) {
    mainQuestUpdate.emplace_back(++lastListener, std::move(listener));
    return lastListener;
}

void QuestData::RemoveMainQuestUpdate(int listener) {
    std::erase_if(mainQuestUpdate, [listener](const auto& entry) { return entry.first == listener; });
}

const char* QuestData::StatusName(QuestStatus status) {
    switch (status) {
        case QuestStatus::NONE:
            return "NONE";
        case QuestStatus::OPEN:
            return "OPEN";
        case QuestStatus::STANDBY:
            return "STANDBY";
        case QuestStatus::MATCHED:
            return "MATCHED";
        case QuestStatus::COMPLETE:
            return "COMPLETE";
    }
    return "NONE";
}

void QuestData::UpdateQuestInfo(std::vector<std::pair<std::string, QuestInfo>> data) {
    if (!data.empty()) questInfo = std::move(data);
}

QuestInfo* QuestData::GetQuestInfo(const std::string& key) {
    for (auto& [k, info] : questInfo)
        if (k == key) return &info;
    return nullptr;
}

std::vector<QuestInfo*> QuestData::GetShowingQuestInfoList() {
    std::vector<QuestInfo*> list;
    for (auto& [key, info] : questInfo)
        if (IsShowing(info.status)) list.push_back(&info);
    return list;
}

std::vector<QuestInfo*> QuestData::GetMatchedQuestInfoList() {
    std::vector<QuestInfo*> list;
    for (auto& [key, info] : questInfo)
        if (info.status == QuestStatus::MATCHED) list.push_back(&info);
    return list;
}

void QuestData::UpdateQuest(const std::map<int, int>& completeData) {
    if (completeData.empty()) {
        if (QuestInfo* first = GetQuestInfo(StartId_A); first && first->status != QuestStatus::COMPLETE)
            first->status = QuestStatus::OPEN;
        return;
    }
    for (auto& [id, unused] : completeData) SetQuestComplete(id, nullptr);
}

std::vector<QuestInfo*> QuestData::SetQuestComplete(int id, std::map<int, int>* completions) {
    std::vector<QuestInfo*> opened;
    QuestInfo* quest = GetQuestInfo(id);
    if (!quest || quest->status == QuestStatus::COMPLETE) return opened;
    if (completions) (*completions)[id] = 0;
    quest->status = QuestStatus::COMPLETE;
    for (int next : quest->CompleteOpenQuest)
        if (QuestInfo* q = GetQuestInfo(next); q && q->status == QuestStatus::NONE) {
            q->status = QuestStatus::OPEN;
            opened.push_back(q);
        }
    return opened;
}

void QuestData::UpdateMatchedQuest(int gemCount) {
    for (auto& [key, info] : questInfo)
        if (IsShowing(info.status))
            info.status = gemCount >= info.NeedGems ? QuestStatus::MATCHED : QuestStatus::OPEN;
    // A listener may add or remove listeners while it runs.
    auto listeners = mainQuestUpdate;
    for (auto& [id, fn] : listeners)
        if (fn) fn();
}
