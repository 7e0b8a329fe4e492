#include "screens/IdleAnimations.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Clip.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Time.h"

namespace {

// A soft upright band of light: clear at its edges, brightest in the middle.
SpritePtr LightBand() {
    static SpritePtr band = [] {
        Picture picture(32, 4);
        for (int x = 0; x < picture.width; ++x) {
            float t = (static_cast<float>(x) + 0.5f) / static_cast<float>(picture.width);
            float a = std::sin(t * 3.14159265f);
            for (int y = 0; y < picture.height; ++y) picture.at(x, y) = Picture::Pack(Color{1, 1, 1, a * a});
        }
        return Sprite::Make("LightBand", std::move(picture));
    }();
    return band;
}

}  // namespace

void ShinyEffect::Awake() {
    GameObject* o = GameObject::Create("Shine", gameObject);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {0, 1};
    rt->sizeDelta = {0, 0};
    light = o->AddComponent<Image>();
    light->sprite = LightBand();
    light->raycastTarget = false;
    light->color = Color{1, 1, 1, 0};
}

Routine ShinyEffect::Shine() {
    auto* area = GetComponent<RectTransform>();
    auto* band = light->gameObject->GetComponent<RectTransform>();
    while (true) {
        // Nobody looks: no sweep, only a look each rest whether someone is back.
        if (Engine::attended()) {
            const float width = area ? area->rect().width : 0;
            band->sizeDelta = {width * 0.3f, 0};
            sweep = Tweens::Float(
                0, 1, sweepSeconds,
                [this, band, width](float t) {
                    band->anchoredPosition = {width * (-0.15f + 1.3f * t), 0};
                    light->color = Color{1, 1, 1, std::max(0.f, 0.55f * std::sin(t * 3.14159265f))};
                },
                gameObject);
            sweep->SetRealtime();
            co_await WaitRealtime(sweepSeconds);
            sweep->Kill();
            light->color = Color{1, 1, 1, 0};
        }
        co_await WaitRealtime(restSeconds);
    }
}

void ShinyEffect::OnDisable() {
    // The routine stops with the object; the sweep it started must not keep the game awake.
    if (sweep) sweep->Kill();
    sweep = nullptr;
    light->color = Color{1, 1, 1, 0};
}

void HaleAnimation::Awake() {
    Transform& t = transform();
    DORotate(t, -90, 7)->SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental).SetRealtime();
    DOScale(t, 1.2f, 1)->SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).SetRealtime();
}

void LinearAnimatior::Awake() {
    clock = Time::realtimeSinceStartup;
    const Transform& t = transform();
    sizeXoffset = t.localScale.x;
    sizeYoffset = t.localScale.y;
    rotZoffset = t.localEulerAngles.z;
    if (auto* rt = GetComponent<RectTransform>()) {
        posXoffset = rt->anchoredPosition.x;
        posYoffset = rt->anchoredPosition.y;
    } else {
        posXoffset = t.localPosition.x;
        posYoffset = t.localPosition.y;
    }
}

void LinearAnimatior::Update() {
    if (!Engine::attended()) return;  // holds still, and goes on from there
    clock += Time::unscaledDeltaTime;
    const float t = static_cast<float>(clock);
    Transform& tr = transform();
    if (rotZ)
        tr.localEulerAngles.z =
            rotZvelocity * t + rotZoffset + rotZampl * std::sin(rotZfreq * (rotZphase + t));
    if (sizeX) tr.localScale.x = sizeXoffset + sizeXampl * std::sin(sizeXphase + sizeXfreq * t);
    if (sizeY) tr.localScale.y = sizeYoffset + sizeYampl * std::sin(sizeYphase + sizeYfreq * t);
    if (posX || posY) {
        const float x = posXoffset + posXampl * std::sin(posXfreq * t);
        const float y = posYoffset + posYampl * std::sin(posYfreq * t);
        if (auto* rt = GetComponent<RectTransform>()) {
            if (posX) rt->anchoredPosition.x = x;
            if (posY) rt->anchoredPosition.y = y;
        } else {
            if (posX) tr.localPosition.x = x;
            if (posY) tr.localPosition.y = y;
        }
    }
    if (rotZ || sizeX || sizeY || posX || posY) {
        Engine::RequestRedraw();
        Engine::WakeWithin(0);  // it moves every frame while shown
    }
}

void NoticeAnimation::OnEnable() {
    loop = true;
    playing = true;
}

void NoticeAnimation::Update() {
    auto* animation = GetComponent<Animation>();
    const Clip* clip = animation ? animation->Get(anim) : nullptr;
    if (!clip || !playing || clip->length <= 0) return;
    if (loop && !Engine::attended()) return;  // holds still; a last cycle always ends
    time += Time::unscaledDeltaTime;
    if (time >= clip->length) {
        if (loop) {
            time = std::fmod(time, clip->length);
        } else {
            time = clip->length;
            playing = false;
        }
    }
    clip->Sample(*gameObject, time);
    Engine::RequestRedraw();
    if (playing) Engine::WakeWithin(0);
}
