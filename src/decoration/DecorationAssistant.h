#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "decoration/QuestData.h"
#include "platform/engine/Component.h"
#include "utils/GameContext.h"

class DecorationCamera;

// The decoration room behind the Room page of the main screen: the current room built from its
// template, every quest object messy or repaired, and a price marker over each available one.
// Buying plays the object's restoration; the last purchase of a room replays the whole room,
// celebrates and opens the next one.
class DecorationAssistant : public Component {
public:
    // The room spends the context's profile's gems; it is seen through camera.
    DecorationAssistant(const GameContext& game, DecorationCamera& camera) : game(game), roomCamera(camera) {}
    // Raised when a quest has been bought (its id), and when a room has been built (its name).
    static std::vector<std::function<void(int id)>> onQuestBought;
    static std::vector<std::function<void(const std::string& room)>> onRoomLoaded;
    static constexpr float ALL_DECORATION_CREATE_TIME = 10.0f;
    static constexpr float DEFAULT_DECORATION_CREATE_TIME = 0.5f;
    static constexpr const char* FX_STARS_EXPLOSION = "fx_stars_explosion";
    static constexpr const char* FX_STARS_CANNON = "fx_stars_cannon";
    static constexpr const char* FX_MISSIONCLEAR = "fx_missionClear";

    struct DecoTask {
        GameObject* targetPointParent = nullptr;
        GameObject* selfObject = nullptr;
        QuestData::QuestStatus status = QuestData::QuestStatus::NONE;
    };

    // Room templates by the room's index ("Room1" is 0); the marker's template; the effects by name.
    std::vector<Prefab> decorationTemplates;
    Prefab templateCheckMission;
    std::function<GameObject*(const std::string& key, GameObject* parent)> makeEffect;
    // The invisible cover over the whole interface that blocks input while a purchase runs.
    GameObject* transparentView = nullptr;
    std::vector<std::pair<std::string, DecoTask>> currentDecoTask;
    bool QuestDataInitialized = false;
    std::string currentRoomKey;
    // Where the closing effects burst, relative to the middle of the view (world units).
    std::vector<Vector3> DecoExplosionTr{
        {-2.2f, 3.f, 0}, {2.3f, 1.5f, 0}, {-1.5f, -1.f, 0}, {1.8f, -3.f, 0}, {0, 0.8f, 0}};
    std::vector<Vector3> DecoCannonTr{{-4.5f, -6.5f, 0}, {4.5f, -6.5f, 0}};

    bool checkMissionProcessing() const { return _checkMissionProcessing; }
    void checkMissionProcessing(bool value);
    bool IsCheckMissionProcessing() const { return _checkMissionProcessing; }

    void LoadRoomInSprites(const std::string& roomName, bool allHide);
    // Removes the loaded room (and its markers); "BaseBG" stays.
    void ClearAll();
    // Rebuilds the markers of the current room's available quests.
    void RefreshCheckMissions(bool isFinalAnimation);
    void InitCheckMission(const std::string& _questId);
    // The purchase of a quest, started by its marker.
    Routine ShowObjectsRoutine(std::string _questId);
    void ShowObjects(const std::string& _questId);
    Routine OnShowObjects(std::string _questId, float time, bool isFinalAnimation);
    // Replays a finished room (every object restored in turn) and celebrates.
    RoutineHandle LoopShowObjectsAll(const std::string& sceneName);
    Routine ICongratulationsExplosion();
    Routine ICongratulationsCannon();
    GameObject* ShowParticle(const std::string& key, Vector3 position, float destroyTime, int order = 0,
                             const std::string& layer = "");
    GameObject* ShowParticle(const std::string& key, Vector3 position, GameObject* _parent, Vector3 _scale,
                             float destroyTime, int order = 0, const std::string& layer = "");
    // The room the first available quest belongs to, or the last room when none is available.
    static std::string RoomOfFirstShowingQuest();
    // Shows a room for looking at: as the game would, or with every object restored and no marker.
    void ShowRoomLook(const std::string& roomName, bool restored);
    // Shows or hides the room while its page is in or out of view: hidden, it asks for no frames,
    // and after SECONDS_HIDDEN_BEFORE_DROP it lets go of its pictures. Its pictures are drawn when
    // it first shows.
    void SetRoomShown(bool shown);
    static constexpr float SECONDS_HIDDEN_BEFORE_DROP = 30;
    const DecoTask* Task(const std::string& key) const;
    GameObject* RoomObject() const { return room; }
    DecorationCamera& camera() const { return roomCamera; }
    bool celebrating() const { return !celebration.done(); }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    const GameContext& game;  // the profile
    DecorationCamera& roomCamera;
    Routine StartRoutineOfRoom();
    Routine OnLoopShowObjectsAll();
    void PaintRoom();
    Routine DropPicturesWhileHidden();
    bool _checkMissionProcessing = false;
    GameObject* room = nullptr;
    RoutineHandle celebration;
    RoutineHandle dropping;
    bool roomShown = false;  // the strip says when its page comes into view
    bool cutShort = false;
};
