#include "decoration/DecorationEffects.h"

#include "decoration/DecorationAssistant.h"
#include "platform/engine/ParticleSystem.h"

namespace {

constexpr int EffectOrder = 6000;

ParticleSystem::Settings Burst(int count, Color start, Color end, float speed, float size) {
    ParticleSystem::Settings s;
    s.duration = 0.1f;
    s.bursts = {{0, count}};
    s.startLifetime = {0.6f, 1.1f};
    s.startSpeed = {speed * 0.5f, speed};
    s.startSize = {size * 0.6f, size};
    s.startRotation = {0, 360};
    s.angularVelocity = {-180, 180};
    s.drag = 1.5f;
    s.gravity = {0, -2};
    s.sizeOverLife = {1, 0.3f};
    s.startColor = start;
    s.endColor = end;
    s.maxParticles = count;
    s.sortingOrder = EffectOrder;
    return s;
}

}  // namespace

GameObject* DecorationEffects::Make(const std::string& key, GameObject* parent) {
    ParticleSystem::Settings s;
    if (key == DecorationAssistant::FX_MISSIONCLEAR) {
        s = Burst(36, Color::Hex(0xFFF1A8), Color::Hex(0xFFB800).WithAlpha(0), 4.5f, 0.28f);
        s.blend = BlendMode::Additive;
    } else if (key == DecorationAssistant::FX_STARS_EXPLOSION) {
        s = Burst(60, Color::Hex(0xFFFFFF), Color::Hex(0xFF7BC8).WithAlpha(0), 6, 0.34f);
        s.startLifetime = {0.9f, 1.6f};
        s.blend = BlendMode::Additive;
    } else if (key == DecorationAssistant::FX_STARS_CANNON) {
        s = Burst(0, Color::Hex(0x7FE0FF), Color::Hex(0xFFD34D).WithAlpha(0.2f), 13, 0.3f);
        s.bursts.clear();
        s.duration = 0.8f;
        s.rateOverTime = 110;
        s.spread = 50;
        s.gravity = {0, -9};
        s.drag = 0.6f;
        s.startLifetime = {1.4f, 2.2f};
        s.sizeOverLife = {1, 0.8f};
        s.maxParticles = 120;
    } else {
        return nullptr;
    }
    GameObject* effect = GameObject::Create(key, parent);
    effect->AddComponent<ParticleSystem>(s);
    return effect;
}
