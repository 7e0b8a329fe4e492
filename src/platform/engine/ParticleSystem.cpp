/*
 * Runs particle effects: Play starts a cycle, Update advances it by the frame's time, and the draw
 * methods turn the living particles into one batch of triangles. A step first ages and removes
 * particles and then emits, so new ones keep age 0 and their birthplace until the next step. The
 * position in the cycle is held by cycleTime, nextBurst and streamed, which must be rewound
 * together. Bursts, stream and Emit all go through Spawn, which alone enforces the cap.
 */
#include "platform/engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace {
// Numbers the systems in the order they first need a random value, which gives each its own seed.
uint32_t systemsMade = 0;

// Turns anticlockwise where y points up: {1, 0} by 90 degrees becomes {0, 1}.
Vector2 Rotated(Vector2 v, float degrees) {
    float r = degrees * Mathf::PI / 180, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

SpritePtr ParticleSystem::SoftDot() {
    static SpritePtr dot = [] {
        constexpr int side = 32;
        Picture p(side, side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // Pixel centres mapped to -1..1, so the dot is symmetrical: x = 0 gives -0.96875
                // and x = 31 gives 0.96875.
                float dx = (x + 0.5f) / side * 2 - 1, dy = (y + 0.5f) / side * 2 - 1;
                float fall = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
                // Smoothstep flattens the slope at the middle and at the rim, so no edge shows; a
                // fall of 0.5 stays 0.5.
                p.at(x, y) = Picture::Pack({1, 1, 1, fall * fall * (3 - 2 * fall)});
            }
        return Sprite::Make("SoftDot", std::move(p), side);
    }();
    return dot;
}

float ParticleSystem::Random01() {
    // Its own small generator, so effects never move the game's seeded random sequence.
    if (seed == 0) seed = 0x9E3779B9u * ++systemsMade;
    // These xorshift steps would keep a state of 0 at 0 for ever and never reach it from another
    // value, so 0 can mark a system not yet seeded.
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::OnEnable() {
    if (settings.playOnEnable) Play();
}

// Rewinds the cycle but keeps the living particles, so a replay overlaps the tail of the last one.
void ParticleSystem::Play() {
    particles.reserve(static_cast<size_t>(std::max(0, settings.maxParticles)));
    emitting = true;
    cycleTime = 0;
    streamed = 0;
    nextBurst = 0;
    // Simulate walks the bursts with one index and stops at the first that is not due, so they
    // must be in order of time.
    std::sort(settings.bursts.begin(), settings.bursts.end(),
              [](const Burst& a, const Burst& b) { return a.time < b.time; });
}

void ParticleSystem::Stop() {
    emitting = false;
}

void ParticleSystem::Clear() {
    emitting = false;
    particles.clear();
}

Vector2 ParticleSystem::EmitterPosition() const {
    if (auto* rt = GetComponent<RectTransform>()) return rt->CanvasRect().center();
    return transform().position().xy();
}

void ParticleSystem::Emit(int count) {
    Vector2 at = EmitterPosition();
    for (int i = 0; i < count; ++i) Spawn(at);
}

void ParticleSystem::Spawn(Vector2 at) {
    // At the cap the new particle is dropped; no older one makes way.
    if (static_cast<int>(particles.size()) >= settings.maxParticles) return;
    Particle p;
    float angle = settings.direction + (Random01() - 0.5f) * settings.spread;
    Vector2 heading = Rotated({1, 0}, angle);
    // The square root spreads births evenly over the disc: a draw of 0.25 gives half the radius,
    // which encloses a quarter of the area.
    float r = settings.radius * std::sqrt(Random01());
    p.position = at + Rotated({r, 0}, Random01() * 360);
    p.velocity = heading * Pick(settings.startSpeed);
    // The floor keeps age / lifetime from dividing by zero.
    p.lifetime = std::max(0.001f, Pick(settings.startLifetime));
    p.size = Pick(settings.startSize);
    p.rotation = Pick(settings.startRotation);
    p.angularVelocity = Pick(settings.angularVelocity);
    p.tint = settings.startColor;
    particles.push_back(p);
}

void ParticleSystem::Update() {
    float dt = settings.unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    if (dt <= 0 || !IsAlive()) return;
    Simulate(dt);
    // Also reached in the step that removes the last particle, so it disappears from the screen.
    Engine::RequestRedraw();
}

void ParticleSystem::Simulate(float dt) {
    for (Particle& p : particles) {
        p.age += dt;
        // The factor stops at 0 so that strong drag halts a particle instead of reversing it: drag
        // 5 with dt 0.25 would give -0.25.
        p.velocity = (p.velocity + settings.gravity * dt) * std::max(0.f, 1 - settings.drag * dt);
        p.position = p.position + p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
        p.tint = Mathf::Lerp(settings.startColor, settings.endColor, t);
    }
    // Done before emission, so the dead free room under the cap for this step's births.
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!emitting) return;
    Vector2 at = EmitterPosition();
    float end = cycleTime + dt;
    while (nextBurst < settings.bursts.size() && settings.bursts[nextBurst].time <= end) {
        for (int i = 0; i < settings.bursts[nextBurst].count; ++i) Spawn(at);
        ++nextBurst;
    }
    // At 10 per second and end = 0.5, 5 are due; with 3 already streamed, 2 are born. The small
    // addend keeps 4.9999 from being cut to 4, and the limit to duration stops an overshooting
    // last step from adding extra.
    if (settings.rateOverTime > 0) {
        // Counted from the cycle's start, so no rounding piles up from frame to frame.
        int due = static_cast<int>(settings.rateOverTime * std::min(end, settings.duration) + 1e-3f);
        // Births refused by the cap count as streamed too, so they are not made up later.
        for (; streamed < due; ++streamed) Spawn(at);
    }
    cycleTime = end;
    if (cycleTime < settings.duration) return;
    if (settings.loop) {
        // Carries the overshoot into the next cycle: 1.25 with duration 1 goes on at 0.25. The
        // floor avoids fmod by zero.
        cycleTime = std::fmod(cycleTime, std::max(0.001f, settings.duration));
        nextBurst = 0;
        streamed = 0;
    } else {
        emitting = false;
    }
}

template <typename ToScreen>
DrawCommand ParticleSystem::Quads(ToScreen toScreen, float scale, float alpha) const {
    SpritePtr sprite = settings.sprite ? settings.sprite : SoftDot();
    DrawCommand c{sprite->picture, {}, {}, 0, Color::white(), std::nullopt};
    c.blend = settings.blend;
    c.triangles.reserve(particles.size() * 6);
    for (const Particle& p : particles) {
        float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
        float half = p.size * Mathf::Lerp(settings.sizeOverLife.x, settings.sizeOverLife.y, t) * scale / 2;
        Color tint = (p.tint * color).WithAlpha(p.tint.a * color.a * alpha);
        if (half <= 0 || tint.a <= 0) continue;
        Vector2 centre = toScreen(p.position);
        // Half edges turned by the same angle, so the four sums and differences around the centre
        // form the rotated square.
        Vector2 u = Rotated({half, 0}, p.rotation), v = Rotated({0, half}, p.rotation);
        Vertex tl{centre - u + v, tint, {0, 0}}, tr{centre + u + v, tint, {1, 0}};
        Vertex bl{centre - u - v, tint, {0, 1}}, br{centre + u - v, tint, {1, 1}};
        c.triangles.insert(c.triangles.end(), {tl, bl, tr, tr, bl, br});
    }
    return c;
}

void ParticleSystem::DrawInWorld(DrawList& out, const Camera& camera) const {
    if (particles.empty() || InInterface()) return;
    DrawCommand c = Quads([&](Vector2 p) { return camera.WorldToScreenPoint(p); }, camera.PixelsPerUnit(), 1);
    // Quads leaves out particles without size or alpha, so living particles can still yield no
    // triangles.
    if (!c.triangles.empty()) out.push_back(std::move(c));
}

void ParticleSystem::Draw(DrawList& out, float alpha, const std::optional<Rect>& clip) const {
    auto* rt = rectTransform();
    if (particles.empty() || !rt) return;
    DrawCommand c = Quads([](Vector2 p) { return p; }, 1, alpha);
    c.clip = clip;
    if (!c.triangles.empty()) out.push_back(std::move(c));
}
