#include "decoration/DecorationAnimation.h"

#include <cmath>
#include <memory>
#include <vector>

#include "decoration/DynamicDecoAnim.h"
#include "platform/engine/Tween.h"
#include "platform/engine/World.h"

namespace {

using Anim = DecorationAnimation::AnimType;

constexpr const char* TypeNames[] = {"InPlace",      "Move_To_Up",    "Move_To_Down",  "Fill",        "Fade",
                                     "Move_To_Left", "Move_To_Right", "To_Left_Right", "Scale_Y_Axis"};

TweenPtr AlphaTo(SpriteRenderer* sprite, float end, float duration, Ease ease) {
    auto t = std::make_shared<ValueTween<float>>([sprite] { return sprite->color.a; },
                                                 [sprite](float a) { sprite->color.a = a; }, end, duration);
    t->SetEase(ease);
    return t;
}

TweenPtr MoveTo(Transform& part, Vector3 end, float duration, Ease ease) {
    auto t =
        std::make_shared<ValueTween<Vector3>>([&part] { return part.localPosition; },
                                              [&part](Vector3 v) { part.localPosition = v; }, end, duration);
    t->SetEase(ease);
    return t;
}

// The scale swells by punch and comes back to where it was, once.
TweenPtr Punch(Transform& part, Vector3 punch, float duration) {
    const Vector3 base = part.localScale;
    auto t = std::make_shared<ValueTween<float>>(
        [] { return 0.f; },
        [&part, base, punch](float p) { part.localScale = base + punch * std::sin(p * Mathf::PI); }, 1.f,
        duration);
    t->SetEase(Ease::Linear);
    return t;
}

// A jump to end, height above the straight line at its middle.
TweenPtr Jump(Transform& part, Vector3 end, float height, float duration, Ease ease) {
    const Vector3 start = part.localPosition;
    auto t = std::make_shared<ValueTween<float>>([] { return 0.f; },
                                                 [&part, start, end, height](float p) {
                                                     Vector3 at = start + (end - start) * p;
                                                     at.y += height * 4 * p * (1 - p);
                                                     part.localPosition = at;
                                                 },
                                                 1.f, duration);
    t->SetEase(ease);
    return t;
}

SpriteRenderer* SpriteOf(GameObject* part) {
    if (auto* s = part->GetComponent<SpriteRenderer>()) return s;
    return part->GetComponentInChildren<SpriteRenderer>();
}

std::vector<GameObject*> Parts(GameObject* group) {
    std::vector<GameObject*> parts;
    if (!group) return parts;
    for (auto& child : group->children()) parts.push_back(child.get());
    return parts;
}

}  // namespace

const char* DecorationAnimation::AnimTypeName(AnimType type) {
    return TypeNames[static_cast<int>(type)];
}

DecorationAnimation::AnimType DecorationAnimation::AnimTypeNamed(const std::string& name, AnimType fallback) {
    for (int i = 0; i < 9; ++i)
        if (name == TypeNames[i]) return static_cast<AnimType>(i);
    return fallback;
}

std::vector<SpriteRenderer*> DecorationAnimation::Sprites() const {
    return objTr ? objTr->GetComponentsInChildren<SpriteRenderer>(false) : std::vector<SpriteRenderer*>{};
}

Routine DecorationAnimation::Play(GameObject* obj, float time, bool isFinalAnimation,
                                  std::function<void()> callback) {
    moveTime = time;
    if (isFinalAnimation) animType = AnimType::Fade;  // a room replay always cross-fades
    objTr = obj;
    const int n = obj ? obj->childCount() : 0;
    term = n != 1 && n > 0 ? moveTime / static_cast<float>(n) : 0;
    const bool messy = decoType == DecoType::Messy;
    moveEase = messy ? Ease::OutQuint : Ease::OutBounce;
    endFadeValue = messy ? 0 : 1;
    for (SpriteRenderer* s : Sprites()) s->color = Color::white().WithAlpha(messy ? 1.f : 0.f);
    if (animType == AnimType::Fill) ChangeFillShader(Sprites());

    std::vector<PlayAnim> steps;
    if (zoom != DecorationCamera::ZoomType::Off) steps.push_back(PlayAnim::Zoom);
    if (CloudParent) steps.push_back(PlayAnim::CloudAnim);
    if (dynamicDecoAnim) {
        if (dynamicOrderFirst)
            steps.insert(steps.end(), {PlayAnim::DyanmicAnim, PlayAnim::DefaultAnim});
        else
            steps.insert(steps.end(), {PlayAnim::DefaultAnim, PlayAnim::DyanmicAnim});
    } else {
        steps.push_back(PlayAnim::DefaultAnim);
    }
    if (dynamicDecoParticle) steps.push_back(PlayAnim::DyanmicParticle);

    for (PlayAnim step : steps) {
        switch (step) {
            case PlayAnim::Zoom:
                co_await Zoom();
                break;
            case PlayAnim::CloudAnim:
                co_await CloudAnim();
                break;
            case PlayAnim::DyanmicAnim:
                co_await dynamicDecoAnim->IPlayAnim(dyanmicDelay);
                break;
            case PlayAnim::DefaultAnim:
                co_await DefaultAnim();
                break;
            case PlayAnim::DyanmicParticle:
                co_await dynamicDecoParticle->IPlayAnim(1);
                break;
        }
    }
    if (callback) callback();
}

Routine DecorationAnimation::DefaultAnim() {
    switch (animType) {
        case AnimType::InPlace:
            return InPlace();
        case AnimType::Fill:
            return Fill();
        case AnimType::Fade:
            return Fade();
        case AnimType::To_Left_Right:
            return To_Left_Right();
        case AnimType::Scale_Y_Axis:
            return Scale_Y_Axis();
        case AnimType::Move_To_Up:
        case AnimType::Move_To_Down:
        case AnimType::Move_To_Left:
        case AnimType::Move_To_Right:
            break;
    }
    return Move_To();
}

Routine DecorationAnimation::Move_To() {
    Vector3 offset;
    switch (animType) {
        case AnimType::Move_To_Up:
            offset = {0, moveValue, 0};
            break;
        case AnimType::Move_To_Down:
            offset = {0, -moveValue, 0};
            break;
        case AnimType::Move_To_Left:
            offset = {-moveValue, 0, 0};
            break;
        case AnimType::Move_To_Right:
            offset = {moveValue, 0, 0};
            break;
        default:
            break;
    }
    const bool repaired = decoType == DecoType::Repaired;
    auto timeline = Sequence::Create(gameObject);
    std::vector<GameObject*> parts = Parts(objTr);
    const int n = static_cast<int>(parts.size());
    for (int k = 1; k <= n; ++k) {
        Transform& part = parts[static_cast<size_t>(k - 1)]->transform;
        const Vector3 place = part.localPosition;
        Vector3 target = place + offset;
        if (repaired) {
            part.localPosition = place - offset;  // it arrives from the other side
            target = place;
        }
        const float at = PartStart(k, n);
        if (SpriteRenderer* s = SpriteOf(&part.gameObject()))
            timeline->Insert(at, AlphaTo(s, static_cast<float>(endFadeValue), fadeTime, Ease::InCubic));
        timeline->Insert(at, MoveTo(part, target, moveTime, moveEase));
        timeline->Insert(at, Punch(part, {size, size, size}, moveTime * 0.5f));
    }
    co_await timeline->WaitForCompletion();
}

Routine DecorationAnimation::InPlace() {
    auto timeline = Sequence::Create(gameObject);
    std::vector<GameObject*> parts = Parts(objTr);
    const int n = static_cast<int>(parts.size());
    for (int k = 1; k <= n; ++k) {
        GameObject* part = parts[static_cast<size_t>(k - 1)];
        const float at = PartStart(k, n);
        if (SpriteRenderer* s = SpriteOf(part))
            timeline->Insert(at, AlphaTo(s, static_cast<float>(endFadeValue), fadeTime, Ease::InCubic));
        timeline->Insert(at, Punch(part->transform, {size, size, size}, moveTime * 0.5f));
    }
    co_await timeline->WaitForCompletion();
}

Routine DecorationAnimation::To_Left_Right() {
    if (decoType == DecoType::Repaired) {
        animType = AnimType::Move_To_Down;
        co_await Move_To();
        co_return;
    }
    // Half the distance for this play only: the field keeps its value, so every play jumps alike.
    const float half = moveValue / 2;
    auto timeline = Sequence::Create(gameObject);
    std::vector<GameObject*> parts = Parts(objTr);
    const int n = static_cast<int>(parts.size());
    for (int k = 1; k <= n; ++k) {
        GameObject* part = parts[static_cast<size_t>(k - 1)];
        const float side = k % 2 == 1 ? -1.f : 1.f;  // the first to the left
        const Vector3 target = part->transform.localPosition + Vector3{side * half, half / 2, 0};
        const float at = PartStart(k, n);
        timeline->Insert(at, Jump(part->transform, target, 0.25f, moveTime * 1.5f, moveEase));
        if (SpriteRenderer* s = SpriteOf(part))
            timeline->Insert(at,
                             AlphaTo(s, static_cast<float>(endFadeValue), fadeTime * 1.5f, Ease::InCubic));
        timeline->Insert(at, Punch(part->transform, {size, size, size}, moveTime * 0.75f));
    }
    co_await timeline->WaitForCompletion();
}

Routine DecorationAnimation::Fade() {
    const bool messy = decoType == DecoType::Messy;
    auto timeline = Sequence::Create(gameObject);
    for (SpriteRenderer* s : Sprites()) {
        s->color.a = messy ? 1.f : 0.f;
        timeline->Insert(0, AlphaTo(s, messy ? 0.f : 1.f, moveTime, Ease::InSine));
    }
    co_await timeline->WaitForCompletion();
}

Routine DecorationAnimation::Fill() {
    const bool messy = decoType == DecoType::Messy;
    FillDirection direction = FillDirection::ToTop;
    switch (fillDir) {
        case FillDir::To_Bottom:
            direction = FillDirection::ToBottom;
            break;
        case FillDir::To_Right:
            direction = FillDirection::ToRight;
            break;
        case FillDir::To_Left:
            direction = FillDirection::ToLeft;
            break;
        case FillDir::None:
        case FillDir::To_Top:
            break;
    }
    auto timeline = Sequence::Create(gameObject);
    for (SpriteRenderer* s : Sprites()) {
        s->color = Color::white();
        s->fillDirection = direction;
        s->fillAmount = messy ? 1.f : 0.f;
        auto t = std::make_shared<ValueTween<float>>(
            [s] { return s->fillAmount; }, [s](float v) { s->fillAmount = v; }, messy ? 0.f : 1.f, moveTime);
        timeline->Insert(0, t);
    }
    co_await timeline->WaitForCompletion();
}

Routine DecorationAnimation::Scale_Y_Axis() {
    if (decoType == DecoType::Messy) {
        co_await InPlace();
        co_return;
    }
    auto timeline = Sequence::Create(gameObject);
    timeline->SetEase(moveEase);  // the whole timeline's progress is eased
    std::vector<GameObject*> parts = Parts(objTr);
    const int n = static_cast<int>(parts.size());
    for (int k = 1; k <= n; ++k) {
        GameObject* part = parts[static_cast<size_t>(k - 1)];
        Transform& t = part->transform;
        SpriteRenderer* s = SpriteOf(part);
        const Vector3 place = t.localPosition;
        const Vector3 scale = t.localScale;
        const float height = s ? s->WorldSize().y : 0;
        t.localPosition = place - Vector3{0, height / 2, 0};
        t.localScale = {scale.x, 0, scale.z};
        const float at = PartStart(k, n);
        if (s) timeline->Insert(at, AlphaTo(s, 1, fadeTime, Ease::InCubic));
        timeline->Insert(at, MoveTo(t, place, moveTime * 1.5f, Ease::Linear));
        auto grow = std::make_shared<ValueTween<float>>(
            [&t] { return t.localScale.y; }, [&t](float v) { t.localScale.y = v; }, scale.y, moveTime * 1.5f);
        grow->SetEase(Ease::Linear);
        timeline->Insert(at, grow);
    }
    co_await timeline->WaitForCompletion();
}

Routine DecorationAnimation::CloudAnim() {
    if (!CloudParent) co_return;
    auto timeline = Sequence::Create(gameObject);
    int k = 0;
    for (auto& child : CloudParent->children()) {
        const float side = k++ % 2 == 0 ? -1.f : 1.f;
        Transform& t = child->transform;
        if (SpriteRenderer* s = SpriteOf(child.get())) timeline->Insert(0, AlphaTo(s, 0, 1, Ease::InCubic));
        timeline->Insert(0, MoveTo(t, t.localPosition + Vector3{side * moveValue, 0, 0}, 1, moveEase));
    }
    co_await timeline->WaitForCompletion();
    CloudParent->SetActive(false);
}

Routine DecorationAnimation::Zoom() {
    if (camera) co_await camera->SetZoom(zoom, cameraMoveTime);
}
