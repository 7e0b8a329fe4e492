#include "decoration/DecorationAssistant.h"

#include <algorithm>
#include <utility>

#include "decoration/CheckMission.h"
#include "decoration/DataAssistantS.h"
#include "decoration/DecoContoroller.h"
#include "decoration/DecorationCamera.h"
#include "decoration/RoomArt.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Tween.h"
#include "platform/engine/World.h"
#include "profile/ProfileAssistant.h"
#include "screens/NestedScrollManager.h"
#include "services/AudioAssistant.h"
#include "utils/ProjectParameters.h"

std::vector<std::function<void(int)>> DecorationAssistant::onQuestBought;
std::vector<std::function<void(const std::string&)>> DecorationAssistant::onRoomLoaded;

namespace {
const bool registered = (Engine::OnReset([] {
                             DecorationAssistant::onQuestBought.clear();
                             DecorationAssistant::onRoomLoaded.clear();
                         }),
                         true);

// The quest table; an empty one while there is none (the application is closing).
QuestData& Quests() {
    static QuestData none;
    if (DataAssistantS* data = DataAssistantS::Instance()) return data->questTable();
    none = QuestData();
    return none;
}

int Gems(const GameContext& game) {
    return game.profile ? game.profile->local_profile.user_gem : 0;
}

int TemplateIndex(const std::string& room) {
    if (room == "Room2") return 1;
    if (room == "Room3") return 2;
    if (room == "Room4") return 3;
    if (room == "Room5") return 4;
    return 0;
}

// Lifts the input cover when the routine holding it ends, however it ends: finished, stopped with
// its object, or cut short by a page change. A purchase that hands over to the celebration leaves
// the cover to the celebration.
struct InputCover {
    DecorationAssistant* owner;
    bool handOver;
    ~InputCover() {
        if (owner && (!handOver || !owner->celebrating())) owner->checkMissionProcessing(false);
    }
};

}  // namespace

void DecorationAssistant::OnDisable() {
    // Its routines stop here; a purchase or a celebration cut short lets go of the input.
    cutShort = cutShort || _checkMissionProcessing;
    checkMissionProcessing(false);
}

void DecorationAssistant::OnEnable() {
    // Back after a restoration was cut short: the room is built again as it now stands.
    if (!std::exchange(cutShort, false)) return;
    LoadRoomInSprites(RoomOfFirstShowingQuest(), false);
    RefreshCheckMissions(false);
}

void DecorationAssistant::checkMissionProcessing(bool value) {
    if (_checkMissionProcessing == value) return;
    _checkMissionProcessing = value;
    if (transparentView) transparentView->SetActive(value);
}

void DecorationAssistant::Start() {
    StartRoutine(StartRoutineOfRoom());
}

Routine DecorationAssistant::StartRoutineOfRoom() {
    co_await WaitUntil([this] { return QuestDataInitialized; });
    co_await WaitUntil([] { return NestedScrollManager::main != nullptr; });
    // Built when its page first comes into view: a player on the map pays nothing for it.
    co_await WaitUntil([this] { return roomShown; });
    LoadRoomInSprites(RoomOfFirstShowingQuest(), false);
    // The markers grow in where the strip comes to rest; meanwhile the strip scales them as it turns.
    co_await WaitUntil([] {
        const NestedScrollManager* strip = NestedScrollManager::main;
        return !strip || !strip->scrollbar ||
               (!strip->IsDrag() && strip->scrollbar->value() == strip->targetPos);
    });
    RefreshCheckMissions(false);
}

std::string DecorationAssistant::RoomOfFirstShowingQuest() {
    auto showing = Quests().GetShowingQuestInfoList();
    return showing.empty() ? QuestData::LastDecoName : showing.front()->CompleteRoomKey;
}

const DecorationAssistant::DecoTask* DecorationAssistant::Task(const std::string& key) const {
    for (auto& [k, task] : currentDecoTask)
        if (k == key) return &task;
    return nullptr;
}

void DecorationAssistant::ClearAll() {
    CheckMission::DestroyAll();
    for (auto& child : gameObject->children())
        if (child->name != "BaseBG") GameObject::Destroy(child.get());
    room = nullptr;
}

void DecorationAssistant::SetRoomShown(bool shown) {
    if (shown == roomShown) return;
    roomShown = shown;
    for (auto& child : gameObject->children()) child->SetActive(shown);
    StopRoutine(dropping);
    if (shown)
        PaintRoom();
    else
        dropping = StartRoutine(DropPicturesWhileHidden());
}

void DecorationAssistant::PaintRoom() {
    if (auto* art = room ? room->GetComponent<RoomArt>() : nullptr) art->Paint();
}

Routine DecorationAssistant::DropPicturesWhileHidden() {
    co_await WaitRealtime(SECONDS_HIDDEN_BEFORE_DROP);
    if (auto* art = room ? room->GetComponent<RoomArt>() : nullptr) art->Drop();
}

void DecorationAssistant::LoadRoomInSprites(const std::string& roomName, bool allHide) {
    if (roomName.empty()) return;
    currentRoomKey = roomName;
    ClearAll();
    currentDecoTask.clear();
    const size_t index = static_cast<size_t>(TemplateIndex(roomName));
    if (index >= decorationTemplates.size()) return;
    room = Instantiate(decorationTemplates[index], gameObject);
    if (!room) return;
    room->transform.localPosition = Vector3::zero();
    room->transform.localEulerAngles = Vector3::zero();
    room->transform.localScale = Vector3::one();
    room->SetActive(roomShown);
    if (roomShown) PaintRoom();
    for (auto& childPtr : room->children()) {
        GameObject* child = childPtr.get();
        if (child->name == DecoContoroller::ORIGIN) continue;
        if (child->name.find(QuestData::keyPrefix) == std::string::npos) continue;
        DecoTask task;
        QuestInfo* quest = Quests().GetQuestInfo(child->name);
        for (auto& partPtr : child->children()) {
            GameObject* part = partPtr.get();
            if (part->name.find(DecoContoroller::MissionPoint) != std::string::npos) {
                task.targetPointParent = part;
            } else if (part->name.find(DecoContoroller::Messy) != std::string::npos ||
                       part->name.find(DecoContoroller::Repaired) != std::string::npos) {
                bool completed = !allHide && quest && quest->status == QuestData::QuestStatus::COMPLETE;
                if (auto* controller = child->GetComponent<DecoContoroller>())
                    controller->Initialize(completed);
                task.status = quest ? quest->status : QuestData::QuestStatus::NONE;
            }
        }
        task.selfObject = child;
        currentDecoTask.emplace_back(child->name, task);
    }
    for (auto& listener : std::vector(onRoomLoaded)) listener(roomName);
    // A new room is seen whole again, whatever an earlier object's zoom left.
    roomCamera.UpdateParameters();
    roomCamera.MoveToArea(Vector3{0, 0, -10});
    Engine::RequestRedraw();
}

void DecorationAssistant::ShowRoomLook(const std::string& roomName, bool restored) {
    LoadRoomInSprites(roomName, false);
    if (restored)
        for (auto& [key, task] : currentDecoTask) {
            if (auto* controller = task.selfObject->GetComponent<DecoContoroller>())
                controller->Initialize(true);
            task.status = QuestData::QuestStatus::COMPLETE;
        }
    RefreshCheckMissions(false);
}

void DecorationAssistant::RefreshCheckMissions(bool isFinalAnimation) {
    if (isFinalAnimation) return;
    CheckMission::DestroyAll();
    for (QuestInfo* quest : Quests().GetShowingQuestInfoList()) {
        if (quest->CompleteRoomKey != currentRoomKey) continue;
        std::string key = QuestData::Key(quest->Id);
        const DecoTask* task = Task(key);
        if (task && task->status != QuestData::QuestStatus::COMPLETE) InitCheckMission(key);
    }
    checkMissionProcessing(false);
}

void DecorationAssistant::InitCheckMission(const std::string& _questId) {
    const DecoTask* task = Task(_questId);
    QuestInfo* quest = Quests().GetQuestInfo(_questId);
    if (!task || !task->targetPointParent || !quest || !templateCheckMission.build) return;
    GameObject* marker = Instantiate(templateCheckMission, task->targetPointParent);
    auto* mission = marker ? marker->GetComponent<CheckMission>() : nullptr;
    if (!mission) return;
    mission->Initialize(_questId, quest->NeedGems);
    marker->transform.localPosition = Vector3::zero();
    marker->transform.localEulerAngles = Vector3::zero();
    marker->transform.localScale = Vector3::zero();
    Vector3 scale =
        NestedScrollManager::main ? NestedScrollManager::main->GetCheckMissonScale() : Vector3::one();
    DOScale(marker->transform, scale, 0.5f)->SetEase(Ease::OutBack);
}

Routine DecorationAssistant::ShowObjectsRoutine(std::string _questId) {
    QuestInfo* quest = Quests().GetQuestInfo(_questId);
    if (!quest || Gems(game) < quest->NeedGems || IsCheckMissionProcessing()) co_return;
    checkMissionProcessing(true);
    InputCover cover{this, true};
    // The completions live in the profile, which a cloud restore may replace: asked for each time.
    Quests().SetQuestComplete(quest->Id, game.profile ? &game.profile->local_profile.deco_complete : nullptr);
    if (game.profile) {
        game.profile->IncreaseGem(-quest->NeedGems);
        game.profile->SaveUserInventory();
    }
    for (auto& listener : std::vector(onQuestBought)) listener(quest->Id);
    CheckMission::DestroyAll();
    co_await OnShowObjects(_questId, 1, false);

    for (QuestInfo* q : Quests().GetShowingQuestInfoList())
        if (q->CompleteRoomKey == currentRoomKey) co_return;
    checkMissionProcessing(true);
    co_await WaitSeconds(1);
    LoopShowObjectsAll(currentRoomKey);
}

void DecorationAssistant::ShowObjects(const std::string& _questId) {
    StartRoutine(OnShowObjects(_questId, 1, false));
}

Routine DecorationAssistant::OnShowObjects(std::string _questId, float time, bool isFinalAnimation) {
    const DecoTask* found = Task(_questId);
    if (found && found->selfObject) {
        DecoTask task = *found;
        task.selfObject->SetActive(true);
        if (auto* controller = task.selfObject->GetComponent<DecoContoroller>()) {
            if (isFinalAnimation && task.targetPointParent)
                ShowParticle(FX_MISSIONCLEAR, task.targetPointParent->transform.position(), nullptr,
                             Vector3::one(), 1);
            co_await controller->OnShowCompleteAnimation(time, isFinalAnimation);
        }
    }
    RefreshCheckMissions(isFinalAnimation);
}

RoutineHandle DecorationAssistant::LoopShowObjectsAll(const std::string& sceneName) {
    ClearAll();
    LoadRoomInSprites(sceneName, true);
    celebration = StartRoutine(OnLoopShowObjectsAll());
    return celebration;
}

Routine DecorationAssistant::OnLoopShowObjectsAll() {
    checkMissionProcessing(true);
    InputCover cover{this, false};
    const int count = static_cast<int>(currentDecoTask.size());
    const float t = count > 0 ? std::min(DEFAULT_DECORATION_CREATE_TIME,
                                         ALL_DECORATION_CREATE_TIME / static_cast<float>(count))
                              : DEFAULT_DECORATION_CREATE_TIME;
    std::vector<std::string> keys;
    for (auto& [key, task] : currentDecoTask) keys.push_back(key);
    for (const std::string& key : keys) co_await OnShowObjects(key, t, true);
    co_await ICongratulationsExplosion();
    co_await WaitSeconds(0.3f);
    co_await ICongratulationsCannon();
    co_await WaitSeconds(2);
    AudioAssistant::Shot("Deco_end");
    co_await WaitSeconds(1);
    checkMissionProcessing(false);
    if (!Quests().GetShowingQuestInfoList().empty()) {
        LoadRoomInSprites(RoomOfFirstShowingQuest(), false);
        RefreshCheckMissions(false);
    }
}

Routine DecorationAssistant::ICongratulationsExplosion() {
    AudioAssistant::Shot("Deco_explosion");
    for (Vector3 point : DecoExplosionTr) {
        Vector3 middle = roomCamera.transform().position();
        ShowParticle(FX_STARS_EXPLOSION, Vector3{middle.x + point.x, middle.y + point.y, 0}, nullptr,
                     Vector3::one(), 10);
        co_await WaitSeconds(0.5f);
    }
}

Routine DecorationAssistant::ICongratulationsCannon() {
    AudioAssistant::Shot("Deco_cannon");
    Vector3 middle = roomCamera.transform().position();
    float scale = ProjectParameters::main ? ProjectParameters::main->fx_puzzle_scale : 0.3f;
    for (Vector3 point : DecoCannonTr)
        ShowParticle(FX_STARS_CANNON, Vector3{middle.x + point.x, middle.y + point.y, 0}, nullptr,
                     Vector3{scale, scale, scale}, 3);
    co_return;
}

GameObject* DecorationAssistant::ShowParticle(const std::string& key, Vector3 position, float destroyTime,
                                              int order, const std::string& layer) {
    return ShowParticle(key, position, nullptr, Vector3::zero(), destroyTime, order, layer);
}

GameObject* DecorationAssistant::ShowParticle(const std::string& key, Vector3 position, GameObject* _parent,
                                              Vector3 _scale, float destroyTime, int order,
                                              const std::string& layer) {
    GameObject* parent = _parent ? _parent : gameObject;
    GameObject* effect = makeEffect ? makeEffect(key, parent) : nullptr;
    if (!effect) return nullptr;
    if (!layer.empty())
        for (ParticleSystem* p : effect->GetComponentsInChildren<ParticleSystem>(true))
            p->settings.sortingOrder = order;
    // The effect is placed where asked in the world; under a moved parent that is its local place.
    effect->transform.localPosition = parent->transform.InverseTransformPoint(position);
    effect->transform.localPosition.z = 0;
    const bool zero = _scale.x * _scale.x + _scale.y * _scale.y + _scale.z * _scale.z < 1e-10f;
    float s = ProjectParameters::main ? ProjectParameters::main->fx_puzzle_scale : 0.3f;
    effect->transform.localScale = zero ? Vector3{s, s, s} : _scale;
    Tweens::DelayedCall(
        destroyTime, [effect] { GameObject::Destroy(effect); }, effect);
    return effect;
}
