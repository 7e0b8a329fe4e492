#pragma once
#include <functional>
#include <string>

#include "decoration/DecorationCamera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Easing.h"

class DynamicDecoAnim;
class DynamicDecoParticle;
class SpriteRenderer;

// How one group of a room object (its messy or its repaired parts) goes away or comes in. The
// parts are the group's direct children, each with a sprite, animated one after another so that
// a group takes about the same time whatever the number of its parts.
class DecorationAnimation : public Component {
public:
    enum class DecoType { Messy = 0, Repaired = 1 };
    enum class AnimType {
        InPlace = 0,
        Move_To_Up = 1,
        Move_To_Down = 2,
        Fill = 3,
        Fade = 4,
        Move_To_Left = 5,
        Move_To_Right = 6,
        To_Left_Right = 7,
        Scale_Y_Axis = 8,
    };
    enum class FillDir { None = 0, To_Top = 1, To_Bottom = 2, To_Right = 3, To_Left = 4 };
    enum class PlayAnim { DefaultAnim = 0, DyanmicAnim = 1, DyanmicParticle = 2, CloudAnim = 3, Zoom = 4 };

    DecoType decoType = DecoType::Messy;
    AnimType animType = AnimType::Move_To_Up;
    FillDir fillDir = FillDir::None;
    Ease moveEase = Ease::OutQuint;
    float moveTime = 1;
    float moveValue = 1;
    float size = 0.4f;
    float term = 0.25f;
    float fadeTime = 0.5f;
    GameObject* particleEffect = nullptr;
    int endFadeValue = 0;
    GameObject* objTr = nullptr;
    DynamicDecoAnim* dynamicDecoAnim = nullptr;
    bool dynamicOrderFirst = true;
    float dyanmicDelay = 1;
    float cameraMoveTime = 1;
    DynamicDecoParticle* dynamicDecoParticle = nullptr;
    GameObject* CloudParent = nullptr;
    DecorationCamera::ZoomType zoom = DecorationCamera::ZoomType::Off;
    DecorationCamera* camera = nullptr;  // the room's, which the zoom moves

    static const char* AnimTypeName(AnimType type);
    // The type named so in room data ("Move_To_Up"); fallback for an unknown name.
    static AnimType AnimTypeNamed(const std::string& name, AnimType fallback);

    // Animates the group obj: time per part (1 s for a purchase, shorter in a room replay, which
    // always cross-fades); callback (may be empty) once every step has ended.
    Routine Play(GameObject* obj, float time, bool isFinalAnimation, std::function<void()> callback);
    void SetRepairedDecoType() {
        decoType = DecoType::Repaired;
        animType = AnimType::Move_To_Down;
    }
    DecoType GetDecoType() const { return decoType; }
    // The fill is the sprites' own (SpriteRenderer's fill), so nothing needs changing.
    void ChangeFillShader(const std::vector<SpriteRenderer*>&) {}

    // When part k (1 … N) of a staggered group starts, for the term of this play.
    float PartStart(int k, int n) const { return n <= 1 ? 0 : static_cast<float>(n - k + 1) * term; }

    Routine InPlace();
    Routine Move_To();
    Routine To_Left_Right();
    Routine Fade();
    Routine Fill();
    Routine Scale_Y_Axis();
    Routine CloudAnim();
    Routine Zoom();

private:
    Routine DefaultAnim();
    std::vector<SpriteRenderer*> Sprites() const;
};
