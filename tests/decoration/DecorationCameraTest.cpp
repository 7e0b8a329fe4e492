#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "decoration/DecorationCamera.h"
#include "platform/engine/World.h"

namespace {

class DecorationCameraTest : public EngineTest {
protected:
    DecorationCamera* camera = nullptr;
    Camera* view = nullptr;

    void SetUp() override {
        Resize(1080, 2340);
        GameObject* o = GameObject::Create("Decoration Camera");
        view = o->AddComponent<Camera>();
        camera = o->AddComponent<DecorationCamera>();
        camera->SetMap(-6, 6, -12, 12);
        run.RunFrames(1);
    }
    void Resize(int width, int height) {
        Screen::width = width;
        Screen::height = height;
    }
    float Size() const { return view->orthographicSize; }
    // The view lies within the map, or is centred on it along an axis where the map is smaller.
    bool Inside() const {
        Vector3 p = camera->transform().position();
        auto fits = [](float c, float half, float lo, float hi) {
            if (half * 2 > hi - lo) return std::fabs(c - (lo + hi) / 2) < 1e-4f;
            return c - half >= lo - 1e-4f && c + half <= hi + 1e-4f;
        };
        return fits(p.x, Size() * view->aspect(), camera->mapMinX, camera->mapMaxX) &&
               fits(p.y, Size(), camera->mapMinY, camera->mapMaxY);
    }
};

// Each screen in turn on one camera, as the window is resized: the limits follow every new size,
// never held at those of an earlier one.
TEST_F(DecorationCameraTest, TheLimitsFollowEveryScreenWithinTheFloorAndTheCeiling) {
    struct Case {
        int width, height;
        float size, min, max;
    } cases[] = {
        {1080, 2340, 10.53f, 5.53f, 15.53f},
        {400, 2400, 29.16f, 20.f, 20.f},  // so narrow that both limits stay at the ceiling
        {1080, 1920, 8.64f, 3.64f, 13.64f},
        {2160, 1080, 2.43f, 3.f, 7.43f},  // so wide that the closest zoom stays at the floor
        {1080, 2340, 10.53f, 5.53f, 15.53f},
    };
    for (const Case& c : cases) {
        Resize(c.width, c.height);
        run.RunFrames(1);
        EXPECT_NEAR(camera->cameraDefaultSize, c.size, 0.01f) << c.width << "x" << c.height;
        EXPECT_NEAR(Size(), c.size, 0.01f) << c.width << "x" << c.height;
        EXPECT_NEAR(camera->minCamSize, c.min, 0.01f) << c.width << "x" << c.height;
        EXPECT_NEAR(camera->maxCamSize, c.max, 0.01f) << c.width << "x" << c.height;
    }
}

TEST_F(DecorationCameraTest, ZoomsEndAtTheLimitsWithTheViewInsideTheMap) {
    camera->MoveToArea({5, 9, -10});
    EXPECT_TRUE(Inside());
    bool done = false;
    auto zoom = [&](DecorationCamera::ZoomType type) {
        done = false;
        struct Runner : Component {};
        auto* owner = GameObject::Create("Zoomer")->AddComponent<Runner>();
        owner->StartRoutine([](DecorationCamera* c, DecorationCamera::ZoomType t, bool* flag) -> Routine {
            co_await c->SetZoom(t, 1);
            *flag = true;
        }(camera, type, &done));
        bool insideThroughout = true;
        for (int frame = 0; frame < 58; ++frame) {
            run.RunFrames(1);
            insideThroughout = insideThroughout && Inside();
        }
        EXPECT_FALSE(done);
        run.RunFrames(4);
        EXPECT_TRUE(done);
        EXPECT_TRUE(insideThroughout);
    };
    zoom(DecorationCamera::ZoomType::In);
    EXPECT_NEAR(Size(), 5.53f, 0.01f);
    zoom(DecorationCamera::ZoomType::Out);
    EXPECT_NEAR(Size(), 15.53f, 0.01f);
    // Wider than the map (12 across) the view is centred across it, not pushed to one side.
    EXPECT_NEAR(camera->transform().position().x, 0, 1e-4f);

    camera->Zoom(100);
    EXPECT_FLOAT_EQ(Size(), camera->minCamSize);
    camera->Zoom(-100);
    EXPECT_FLOAT_EQ(Size(), camera->maxCamSize);

    bool arrived = false;
    camera->MoveToTarget({-50, -50, -10}, [&] { arrived = true; });
    run.RunFor(1.1f);
    EXPECT_TRUE(arrived);
    EXPECT_NEAR(Size(), camera->cameraDefaultSize, 1e-3f);
    EXPECT_TRUE(Inside());
}

}  // namespace
