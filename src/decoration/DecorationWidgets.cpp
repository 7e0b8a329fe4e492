#include "decoration/DecorationWidgets.h"

#include <cmath>

#include "decoration/DataAssistantS.h"
#include "decoration/DecorationAssistant.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "profile/ProfileAssistant.h"
#include "screens/NestedScrollManager.h"
#include "screens/Ui.h"

void ButtonDecoration::Awake() {
    if (noticeObj) noticeObj->SetActive(false);
    listener = QuestData::AddMainQuestUpdate([this] { UpdateNotice(); });
    if (DataAssistantS* data = DataAssistantS::Instance(); data && data->IsInitialized()) UpdateNotice();
}

void ButtonDecoration::OnDestroy() {
    QuestData::RemoveMainQuestUpdate(listener);
}

void ButtonDecoration::UpdateNotice() {
    DataAssistantS* data = DataAssistantS::Instance();
    bool affordable = data && !data->GetQuestData().GetMatchedQuestInfoList().empty();
    if (noticeObj && noticeObj->activeSelf() != affordable) {
        noticeObj->SetActive(affordable);
        Engine::RequestRedraw();
    }
}

void GemCounter::Awake() {
    listener = QuestData::AddMainQuestUpdate([this] { Refresh(); });
}

void GemCounter::OnDestroy() {
    QuestData::RemoveMainQuestUpdate(listener);
}

void GemCounter::Refresh() {
    if (!label) return;
    std::string now =
        std::to_string(game.profile ? game.profile->local_profile.user_gem : 0);
    if (label->text != now) {
        label->text = now;
        Engine::RequestRedraw();
    }
}

void RoomTitle::Update() {
    if (!label || !game.room || game.room->currentRoomKey.empty()) return;
    if (shown == game.room->currentRoomKey) return;
    shown = game.room->currentRoomKey;
    Ui::SetCaption(label, Ui::Tr("room_" + shown));
    Engine::RequestRedraw();
}

void Cloud::Start() {
    origin = transform().localPosition;
    OnPositionChanged({});
}

void Cloud::Update() {
    OnPositionChanged({0, -Time::smoothDeltaTime});
    Engine::RequestRedraw();
}

void Cloud::OnPositionChanged(Vector2 delta) {
    angle += delta.y * force;
    transform().localPosition = {origin.x, origin.y + radius * std::cos(radiansResult(angle)),
                                 origin.z + radius * std::sin(radiansResult(angle))};
}

RoomCard::Progress RoomCard::ProgressOf(const std::string& room) {
    Progress p;
    DataAssistantS* data = DataAssistantS::Instance();
    if (!data) return p;
    for (auto& [key, quest] : data->questTable().questInfo) {
        if (quest.CompleteRoomKey != room) continue;
        ++p.total;
        if (quest.status == QuestData::QuestStatus::COMPLETE) ++p.restored;
    }
    return p;
}

RoomCard::State RoomCard::StateOf(const std::string& room) {
    const Progress p = ProgressOf(room);
    if (p.total > 0 && p.restored == p.total) return State::Restored;
    if (p.restored > 0) return State::Open;
    if (DataAssistantS* data = DataAssistantS::Instance())
        for (QuestInfo* quest : data->questTable().GetShowingQuestInfoList())
            if (quest->CompleteRoomKey == room) return State::Open;
    return State::Locked;
}

void RoomCard::Awake() {
    listener = QuestData::AddMainQuestUpdate([this] { Refresh(); });
}

void RoomCard::OnDestroy() {
    QuestData::RemoveMainQuestUpdate(listener);
}

void RoomCard::Refresh() {
    const Progress p = ProgressOf(roomKey);
    const State state = StateOf(roomKey);
    if (count) count->text = std::to_string(p.restored) + " / " + std::to_string(p.total);
    if (bar)
        bar->sizeDelta.x =
            p.total > 0 ? barWidth * static_cast<float>(p.restored) / static_cast<float>(p.total) : 0;
    if (face) face->color = state == State::Locked ? Color{0.86f, 0.84f, 0.9f, 1} : Skin::Palette::paper;
    if (lockObj) lockObj->SetActive(state == State::Locked);
    if (doneObj) doneObj->SetActive(state == State::Restored);
    if (bntGo) bntGo->SetActive(state == State::Open);
    if (bntReplay) bntReplay->SetActive(state == State::Restored);
    Engine::RequestRedraw();
}

void RoomCard::Enter() {
    DecorationAssistant* room = game.room;
    const State state = StateOf(roomKey);
    if (state == State::Locked || (room && room->IsCheckMissionProcessing())) return;
    if (NestedScrollManager::main) NestedScrollManager::main->TabClick(1);
    if (state == State::Restored && room) room->LoopShowObjectsAll(roomKey);
}
