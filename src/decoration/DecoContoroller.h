#pragma once
#include <vector>

#include "platform/engine/Component.h"

class DecorationAnimation;

// One quest object of a room: its messy and repaired groups, the anchor of its price marker, and
// the two animations that swap the groups when the quest is bought.
class DecoContoroller : public Component {
public:
    static constexpr const char* ORIGIN = "ORIGIN";
    static constexpr const char* Messy = "Messy";
    static constexpr const char* Repaired = "Repaired";
    static constexpr const char* MissionPoint = "MissionPoint";
    static constexpr const char* EffectPoint = "EffectPoint";

    GameObject* MessyParent = nullptr;
    GameObject* RepairedParent = nullptr;
    GameObject* MissionPointParent = nullptr;
    std::vector<Vector3> EffectPointParent;
    float animTerm = 0;  // seconds between the messy group's animation and the repaired group's
    DecorationAnimation* messyAnim = nullptr;
    DecorationAnimation* repairedAnim = nullptr;

    void AssignObjects(GameObject* messy, GameObject* repaired, GameObject* missionPoint) {
        MessyParent = messy;
        RepairedParent = repaired;
        MissionPointParent = missionPoint;
    }
    void SetAnimTerm(float time) { animTerm = time; }
    GameObject* GetMissionPointTransform() const { return MissionPointParent; }
    const std::vector<Vector3>& GetEffectPoints() const { return EffectPointParent; }

    // Picks the animations and shows the group of the state: repaired when completed.
    void Initialize(bool completed);
    // Plays the messy group away and the repaired group in, _time per part.
    Routine OnShowCompleteAnimation(float _time, bool isFinalAnimation);
};
