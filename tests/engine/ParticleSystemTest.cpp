/*
 * Checks how a particle system emits, ages, moves and draws its particles, and then how line
 * renderers and partly filled sprites become draw commands. A test puts a component on a new
 * object, advances time through the fixture's runner or the engine's own step, and reads the
 * result from the living particles, the draw list or the component itself. Particles are born by
 * advancing frames, so a frame has to run before a test looks for them. Expected sizes on screen
 * are worked out from the main camera's pixels per unit.
 */
#include <cmath>

#include "EngineFixture.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Time.h"

namespace {

using Settings = ParticleSystem::Settings;

class ParticleSystemTest : public EngineTest {
protected:
    // Initialised after the EngineTest base and before each test body, so Camera::main is there
    // when a body asks it for pixels.
    GameObject* cameraObject = MakeCamera();

    static GameObject* MakeCamera() {
        GameObject* o = GameObject::Create("Camera");
        o->AddComponent<Camera>();
        return o;
    }
    static ParticleSystem* InWorld(Settings s, Vector3 at = {}) {
        GameObject* o = GameObject::Create("Sparks");
        o->transform.localPosition = at;
        return o->AddComponent<ParticleSystem>(std::move(s));
    }
    // Gives a cycle of no length with one burst at time 0. Both ends of the lifetime range are the
    // same, so the whole burst dies at one age and the tests can count on the moment.
    static Settings Burst(int count, float lifetime = 1) {
        Settings s;
        s.duration = 0;
        s.bursts = {{0, count}};
        s.startLifetime = {lifetime, lifetime};
        return s;
    }
    // The commands drawn as triangles.
    static DrawList Geometry(const DrawList& list) {
        // Commands that draw a plain rectangle from src to dst have no triangles and drop out
        // here; the order of the rest is kept.
        DrawList found;
        for (const DrawCommand& c : list)
            if (!c.triangles.empty()) found.push_back(c);
        return found;
    }
};

TEST_F(ParticleSystemTest, ABurstLivesItsLifetimeAndThenTheSystemRests) {
    ParticleSystem* sparks = InWorld(Burst(12, 0.5f));
    run.RunFrames(2);
    EXPECT_EQ(sparks->particleCount(), 12);
    EXPECT_TRUE(sparks->IsAlive());
    ASSERT_EQ(Geometry(BuildDrawList()).size(), 1u);
    // Each particle is a square of two triangles, so 12 particles give 72 vertices, all in one
    // command.
    EXPECT_EQ(Geometry(BuildDrawList())[0].triangles.size(), 12u * 6);
    run.RunFor(0.5f);
    EXPECT_EQ(sparks->particleCount(), 0);
    EXPECT_FALSE(sparks->IsAlive());  // a one-shot cycle has ended: nothing left to draw or move
    EXPECT_TRUE(Geometry(BuildDrawList()).empty());
    sparks->Play();  // and it can be played again
    run.RunFrames(1);
    EXPECT_EQ(sparks->particleCount(), 12);
}

TEST_F(ParticleSystemTest, ThePoolNeverHoldsMoreThanItsCap) {
    Settings s = Burst(500, 5);
    // The cap lies far below the burst of 500. Particles live 5 s and only half a second passes,
    // so no death frees a place and Emit(10) meets a full pool.
    s.maxParticles = 40;
    s.rateOverTime = 1000;
    ParticleSystem* sparks = InWorld(s);
    run.RunFrames(30);
    EXPECT_EQ(sparks->particleCount(), 40);
    sparks->Emit(10);
    EXPECT_EQ(sparks->particleCount(), 40);
}

TEST_F(ParticleSystemTest, AStreamEmitsItsRateOverTheCycleAtAnyFrameRate) {
    // At 25 steps a second the stream owes 1.2 particles a step, at 7 about 4.29. The count comes
    // out at 30 only if fractions are carried over and nothing is emitted past the end of the
    // cycle.
    for (float step : {1.f / 60, 1.f / 25, 1.f / 7}) {
        Settings s;
        s.rateOverTime = 30;
        s.duration = 1;
        // Ten seconds outlast the two that are run, so the living count equals the number emitted.
        s.startLifetime = {10, 10};
        ParticleSystem* stream = InWorld(s);
        engine.Step(step);  // Start
        for (float t = 0; t < 2; t += step) engine.Step(step);
        EXPECT_EQ(stream->particleCount(), 30) << "step " << step;
        EXPECT_FALSE(stream->isEmitting());
        GameObject::Destroy(stream->gameObject);
        // One more step lets the destruction take effect before the next frame rate is tried.
        engine.Step(step);
    }
}

TEST_F(ParticleSystemTest, ALoopingStreamGoesOnUntilStopped) {
    Settings s;
    s.rateOverTime = 20;
    s.loop = true;
    // Three seconds cover six of these cycles, so a stream that did not loop would long have
    // stopped emitting.
    s.duration = 0.5f;
    s.bursts = {{0, 5}};
    s.startLifetime = {0.2f, 0.2f};
    ParticleSystem* stream = InWorld(s);
    run.RunFor(3);
    EXPECT_TRUE(stream->isEmitting());
    EXPECT_GT(stream->particleCount(), 0);
    stream->Stop();
    // 0.3 s is longer than the 0.2 s lifetime, so even particles born just before the stop are
    // gone.
    run.RunFor(0.3f);
    EXPECT_FALSE(stream->IsAlive());
}

TEST_F(ParticleSystemTest, ParticlesFlyInTheirConeAtTheirSpeedAndFallUnderGravity) {
    struct Case {
        float direction, spread;
    } cases[] = {{90, 0}, {0, 90}, {200, 40}};
    for (const Case& c : cases) {
        Settings s = Burst(50);
        s.direction = c.direction;
        s.spread = c.spread;
        s.startSpeed = {2, 3};
        ParticleSystem* sparks = InWorld(s, {1, 1, 0});
        run.RunFrames(1);
        for (const auto& p : sparks->livingParticles()) {
            float speed = p.velocity.magnitude();
            EXPECT_GE(speed, 2 - 1e-4f);
            EXPECT_LE(speed, 3 + 1e-4f);
            float angle = std::atan2(p.velocity.y, p.velocity.x) * 180 / Mathf::PI;
            // Wraps the difference into -180 to 180, as atan2 never returns more than 180. For
            // direction 200 and a flight at 190, atan2 gives -170; -170 - 200 + 540 = 170, and
            // less 180 that is -10. The 540 also keeps the sum positive for these directions,
            // which matters because fmod keeps the sign of its input.
            float off = std::fmod(angle - c.direction + 540, 360.f) - 180;
            // The spread is the full width of the cone, so a spread of 40 allows 20 degrees to
            // either side.
            EXPECT_LE(std::fabs(off), c.spread / 2 + 0.01f) << "direction " << c.direction;
        }
        GameObject::Destroy(sparks->gameObject);
    }
    Settings s = Burst(1, 5);
    s.startSpeed = {0, 0};
    s.gravity = {0, -10};
    ParticleSystem* drop = InWorld(s);
    run.RunFrames(1);
    run.RunFor(1);
    // With 10 units per second squared over 1 s this is 5 units down. The tolerance leaves room
    // for motion in frame steps and for the frame of birth.
    EXPECT_NEAR(drop->livingParticles()[0].position.y, -5, 0.2f);  // ½ g t²
    EXPECT_NEAR(drop->livingParticles()[0].position.x, 0, 1e-5f);
}

TEST_F(ParticleSystemTest, SizeAndColourChangeOverLife) {
    Settings s = Burst(1, 1);
    s.startSpeed = {0, 0};
    s.startSize = {1, 1};
    s.sizeOverLife = {1, 3};
    s.startColor = {1, 0, 0, 1};
    s.endColor = {0, 0, 1, 0};
    ParticleSystem* sparks = InWorld(s);
    run.RunFrames(1);
    run.RunFor(0.5f);
    auto geometry = Geometry(BuildDrawList());
    ASSERT_EQ(geometry.size(), 1u);
    const auto& corners = geometry[0].triangles;
    // The age is read from the particle, not taken as 0.5, because the frame of its birth may
    // count too. With a lifetime of 1 s the age is also the share of life passed.
    float age = sparks->livingParticles()[0].age;
    float pixelsPerUnit = Camera::main->PixelsPerUnit();
    float side = std::fabs(corners[2].position.x - corners[0].position.x);
    // The size factor runs from 1 to 3, so at age 0.5 the side is 1 + 2 × 0.5 = 2 world units.
    EXPECT_NEAR(side, (1 + 2 * age) * pixelsPerUnit, 1);
    EXPECT_NEAR(corners[0].color.r, 1 - age, 0.01f);
    EXPECT_NEAR(corners[0].color.b, age, 0.01f);
    EXPECT_NEAR(corners[0].color.a, 1 - age, 0.01f);
}

TEST_F(ParticleSystemTest, OnlyUnscaledParticlesMoveWhileGameTimeStands) {
    Settings game = Burst(1, 1), interfaceTime = Burst(1, 1);
    interfaceTime.unscaledTime = true;
    ParticleSystem* frozen = InWorld(game);
    ParticleSystem* running = InWorld(interfaceTime);
    run.RunFrames(1);
    Time::timeScale = 0;
    // Two seconds of real time are twice the lifetime: the unscaled particle dies, while the other
    // does not age at all.
    run.RunFor(2);
    Time::timeScale = 1;
    EXPECT_EQ(frozen->particleCount(), 1);
    EXPECT_EQ(running->particleCount(), 0);
}

TEST_F(ParticleSystemTest, OnTheCanvasParticlesAreBornAtTheRectangleAndDrawnWithIt) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>()->Stretch();
    GameObject* o = GameObject::Create("Glow", canvas);
    // Anchored at the canvas origin, so the offset (300, 400) is itself the point where the
    // particles must be born.
    o->AddComponent<RectTransform>()->Anchor({0, 0}, {300, 400}, {100, 100});
    Settings s = Burst(3);
    s.startSpeed = {0, 0};
    s.startSize = {40, 40};  // canvas pixels
    s.blend = BlendMode::Additive;
    auto* glow = o->AddComponent<ParticleSystem>(s);
    run.RunFrames(1);
    for (const auto& p : glow->livingParticles()) {
        EXPECT_NEAR(p.position.x, 300, 1e-3f);
        EXPECT_NEAR(p.position.y, 400, 1e-3f);
    }
    auto geometry = Geometry(BuildDrawList());
    ASSERT_EQ(geometry.size(), 1u);  // drawn once, by its canvas, not by the camera as well
    EXPECT_EQ(geometry[0].blend, BlendMode::Additive);
    // The side is 40 as set: on a canvas the size is not multiplied by the camera's pixels per
    // unit.
    EXPECT_NEAR(std::fabs(geometry[0].triangles[2].position.x - geometry[0].triangles[0].position.x), 40,
                0.5f);
    EXPECT_EQ(RaycastInterface({300, 400}), nullptr);  // effects never catch taps
    canvas->SetActive(false);
    EXPECT_TRUE(Geometry(BuildDrawList()).empty());
}

TEST_F(ParticleSystemTest, LivingParticlesStayWhereTheyWereBornWhenTheEmitterMoves) {
    Settings s = Burst(1, 2);
    s.startSpeed = {0, 0};
    ParticleSystem* sparks = InWorld(s);
    run.RunFrames(1);
    // Moved only after the birth. Particles keep their own positions, so x must stay 0 and not
    // follow the emitter to 3.
    sparks->transform().localPosition = {3, 0, 0};
    run.RunFrames(5);
    EXPECT_NEAR(sparks->livingParticles()[0].position.x, 0, 1e-5f);
}

// --- Lines and filled sprites ---------------------------------------------------------------

TEST_F(ParticleSystemTest, ALineIsABandOfTrianglesOfItsWidthAndColours) {
    GameObject* o = GameObject::Create("Bolt");
    auto* line = o->AddComponent<LineRenderer>();
    line->positions = {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}};
    line->startWidth = line->endWidth = 0.5f;
    line->startColor = {1, 0, 0, 1};
    line->endColor = {0, 0, 1, 1};
    line->blend = BlendMode::Additive;
    auto geometry = Geometry(BuildDrawList());
    ASSERT_EQ(geometry.size(), 1u);
    const auto& band = geometry[0].triangles;
    // Three points make two segments, each a quad of six vertices.
    ASSERT_EQ(band.size(), 2u * 6);
    float ppu = Camera::main->PixelsPerUnit();
    float top = -1e9f, bottom = 1e9f;
    for (const Vertex& v : band) {
        top = std::max(top, v.position.y);
        bottom = std::min(bottom, v.position.y);
    }
    // The line is level, so its height on screen is its full width.
    EXPECT_NEAR(top - bottom, 0.5f * ppu, 0.01f);
    EXPECT_EQ(band.front().color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(band.back().color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(geometry[0].blend, BlendMode::Additive);

    // A bent line keeps its width at the joint; a line of one point draws nothing.
    line->positions = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    const auto bent = line->Triangles(*Camera::main);
    Vector2 joint = Camera::main->WorldToScreenPoint({0, 1, 0});
    // The third vertex lies at the joint, half the width away from it. A mitred corner at this
    // right angle would stand about 0.35 units out instead of 0.25.
    EXPECT_NEAR((bent[2].position - joint).magnitude(), 0.25f * ppu, 0.5f);
    line->positions = {{0, 0, 0}};
    EXPECT_TRUE(line->Triangles(*Camera::main).empty());
}

TEST_F(ParticleSystemTest, AFilledSpriteShowsItsShareFromTheStartingEdge) {
    GameObject* o = GameObject::Create("Bar");
    auto* bar = o->AddComponent<SpriteRenderer>();
    bar->sprite = Sprite::Make("Bar", Picture(100, 50), 100);  // 1 × 0.5 world units
    float ppu = Camera::main->PixelsPerUnit();
    Vector2 c = Camera::main->WorldToScreenPoint({0, 0, 0});
    Rect whole{c.x - ppu / 2, c.y - ppu / 4, ppu, ppu / 2};
    // The src rectangle is in picture pixels with y counted from the top, dst in screen pixels
    // with y counted from the bottom. Filling 0.4 to the top therefore takes the lowest 20 of 50
    // rows, from row 30, and draws them at the lower edge. Filling to the bottom takes rows 0 to
    // 20 and starts 0.5 - 0.2 = 0.3 units up. Without a direction the amount is ignored, and an
    // amount above 1 counts as full.
    struct Case {
        FillDirection direction;
        float amount;
        Rect src, dst;
    } cases[] = {
        {FillDirection::None, 0.3f, {0, 0, 100, 50}, whole},
        {FillDirection::ToRight, 0.25f, {0, 0, 25, 50}, {whole.x, whole.y, ppu / 4, ppu / 2}},
        {FillDirection::ToLeft, 0.25f, {75, 0, 25, 50}, {whole.x + ppu * 0.75f, whole.y, ppu / 4, ppu / 2}},
        {FillDirection::ToTop, 0.4f, {0, 30, 100, 20}, {whole.x, whole.y, ppu, ppu / 5}},
        {FillDirection::ToBottom, 0.4f, {0, 0, 100, 20}, {whole.x, whole.y + ppu * 0.3f, ppu, ppu / 5}},
        {FillDirection::ToRight, 1.5f, {0, 0, 100, 50}, whole},
    };
    for (const Case& k : cases) {
        bar->fillDirection = k.direction;
        bar->fillAmount = k.amount;
        DrawList list = BuildDrawList();
        ASSERT_EQ(list.size(), 1u);
        for (auto [got, want] : {std::pair{list[0].src, k.src}, std::pair{list[0].dst, k.dst}}) {
            EXPECT_NEAR(got.x, want.x, 0.01f) << static_cast<int>(k.direction);
            EXPECT_NEAR(got.y, want.y, 0.01f) << static_cast<int>(k.direction);
            EXPECT_NEAR(got.width, want.width, 0.01f) << static_cast<int>(k.direction);
            EXPECT_NEAR(got.height, want.height, 0.01f) << static_cast<int>(k.direction);
        }
    }
    bar->fillDirection = FillDirection::ToTop;
    // An empty bar adds no command at all, not one of zero height.
    bar->fillAmount = 0;
    EXPECT_TRUE(BuildDrawList().empty());
}

}  // namespace
