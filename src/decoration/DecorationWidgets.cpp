#include "decoration/DecorationWidgets.h"

#include <cmath>

#include "decoration/DataAssistantS.h"
#include "decoration/DecorationAssistant.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "profile/ProfileAssistant.h"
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
        std::to_string(ProfileAssistant::main ? ProfileAssistant::main->local_profile.user_gem : 0);
    if (label->text != now) {
        label->text = now;
        Engine::RequestRedraw();
    }
}

void RoomTitle::Update() {
    if (!label || !DecorationAssistant::main || DecorationAssistant::main->currentRoomKey.empty()) return;
    if (shown == DecorationAssistant::main->currentRoomKey) return;
    shown = DecorationAssistant::main->currentRoomKey;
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
