#include "decoration/DecorationEffects.h"

#include <vector>

#include "decoration/DecorationAssistant.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Picture.h"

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

// The colours of a celebration: gold, pink, sky blue, mint and violet.
std::vector<Color> Festive() {
    return {Color::Hex(0xFFC83D), Color::Hex(0xFF6FAE), Color::Hex(0x4CB8FF), Color::Hex(0x4CD49A),
            Color::Hex(0xA77BFF)};
}

// A white five-pointed star from the text font, tinted by each particle.
SpritePtr Star() {
    static SpritePtr star = [] {
        auto picture = TextRenderer::current().Render("★", 64, FontStyle::Bold);
        return Sprite::Make("ConfettiStar", picture ? *picture : Picture(1, 1));
    }();
    return star;
}

}  // namespace

GameObject* DecorationEffects::Make(const std::string& key, GameObject* parent) {
    std::vector<ParticleSystem::Settings> layers;
    if (key == DecorationAssistant::FX_MISSIONCLEAR) {
        auto s = Burst(36, Color::Hex(0xFFF1A8), Color::Hex(0xFFB800).WithAlpha(0), 4.5f, 0.28f);
        s.blend = BlendMode::Additive;
        layers.push_back(s);
    } else if (key == DecorationAssistant::FX_STARS_EXPLOSION) {
        // Stars of the party's colours, bright on the light walls of every room, round a white flash.
        for (Color colour : Festive()) {
            auto s = Burst(16, colour, colour.WithAlpha(0), 14, 1.f);
            s.startLifetime = {0.9f, 1.6f};
            s.sprite = Star();
            layers.push_back(s);
        }
        auto flash = Burst(24, Color::Hex(0xFFFFFF), Color::Hex(0xFFE9A8).WithAlpha(0), 3, 0.3f);
        flash.blend = BlendMode::Additive;
        layers.push_back(flash);
    } else if (key == DecorationAssistant::FX_STARS_CANNON) {
        // Confetti and stars thrown up from the bottom corners, falling back across the room.
        for (Color colour : Festive()) {
            // Drawn at the small scale of the puzzle's effects: sized and thrown to fill the room.
            auto s = Burst(0, colour, colour.WithAlpha(0.3f), 36, 1.4f);
            s.bursts.clear();
            s.duration = 0.8f;
            s.rateOverTime = 30;
            s.spread = 60;
            s.gravity = {0, -30};
            s.drag = 0.6f;
            s.startLifetime = {1.4f, 2.2f};
            s.sizeOverLife = {1, 0.8f};
            s.maxParticles = 30;
            s.sprite = Star();
            layers.push_back(s);
        }
    } else {
        return nullptr;
    }
    GameObject* effect = GameObject::Create(key, parent);
    for (size_t i = 0; i < layers.size(); ++i) {
        GameObject* layer = i == 0 ? effect : GameObject::Create(key, effect);
        layer->AddComponent<ParticleSystem>(layers[i]);
    }
    return effect;
}
