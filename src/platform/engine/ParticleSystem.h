#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Canvas.h"
#include "platform/engine/World.h"

// Sprites thrown out in bursts or streams, each living a while, flying under gravity and changing
// size and colour over its life. On an object with a RectTransform it lives on the canvas (in
// canvas pixels, drawn with its interface branch); otherwise in the world (in world units, drawn
// by the main camera). Particles are simulated where they were born: moving the emitter leaves
// the living ones behind. The pool is reserved once and never holds more than maxParticles.
class ParticleSystem : public Graphic, public WorldRenderer {
public:
    struct Range {
        float min = 0, max = 0;
    };
    // count particles at time seconds after the start of each cycle.
    struct Burst {
        float time = 0;
        int count = 0;
    };
    struct Settings {
        float duration = 1;  // seconds of one emission cycle
        bool loop = false;
        bool playOnEnable = true;   // each time its object is shown
        bool unscaledTime = false;  // runs on in a page that stops the game's time
        Range startLifetime{0.5f, 1};
        Range startSpeed{1, 2};  // units per second
        Range startSize{0.2f, 0.3f};
        Range startRotation{0, 0};    // degrees
        Range angularVelocity{0, 0};  // degrees per second
        float direction = 90;         // degrees: the middle of the emission cone (90 is up)
        float spread = 360;           // degrees: the cone's width
        float radius = 0;             // born anywhere in a disc of this radius
        Vector2 gravity;              // units per second²
        float drag = 0;               // share of the speed lost per second
        Vector2 sizeOverLife{1, 1};   // size multiplier at birth and at death
        Color startColor = Color::white();
        Color endColor = Color::white().WithAlpha(0);
        float rateOverTime = 0;  // a stream: particles per second while the cycle runs
        std::vector<Burst> bursts;
        int maxParticles = 200;
        BlendMode blend = BlendMode::Normal;
        SpritePtr sprite;  // none: a soft round dot
        int sortingOrder = 0;
    };

    struct Particle {
        Vector2 position, velocity;
        float age = 0, lifetime = 1;
        float size = 1, rotation = 0, angularVelocity = 0;
        Color tint = Color::white();
    };

    ParticleSystem() { raycastTarget = false; }
    explicit ParticleSystem(Settings s) : settings(std::move(s)) { raycastTarget = false; }

    Settings settings;

    void Play();
    // Ends the emission; the particles that live fly on to the end of their lives.
    void Stop();
    // Ends the emission and removes every particle.
    void Clear();
    // Throws out count particles now, whether playing or not (within the cap).
    void Emit(int count);
    bool isEmitting() const { return emitting; }
    // Emitting or any particle alive: while false the system changes nothing on the screen.
    bool IsAlive() const { return emitting || !particles.empty(); }
    int particleCount() const { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& livingParticles() const { return particles; }
    // The longest a system lives once played: its cycle and the longest lifetime.
    float TotalDuration() const { return settings.duration + settings.startLifetime.max; }
    // Where particles are born: the canvas point of the rectangle's centre, or the world position.
    Vector2 EmitterPosition() const;
    bool InInterface() const { return GetComponent<RectTransform>() != nullptr; }

    static SpritePtr SoftDot();

    int SortingOrder() const override { return settings.sortingOrder; }
    void DrawInWorld(DrawList& out, const Camera& camera) const override;
    void Draw(DrawList& out, float alpha, const std::optional<Rect>& clip) const override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    float Random01();
    float Pick(Range r) { return r.min + (r.max - r.min) * Random01(); }
    void Spawn(Vector2 at);
    void Simulate(float dt);
    // Quads of every living particle, mapped through toScreen (a point) and scale (pixels per unit).
    template <typename ToScreen>
    DrawCommand Quads(ToScreen toScreen, float scale, float alpha) const;

    std::vector<Particle> particles;
    bool emitting = false;
    float cycleTime = 0;
    int streamed = 0;  // particles the stream has thrown out in this cycle
    size_t nextBurst = 0;
    uint32_t seed = 0;
};
