#include "EngineFixture.h"
#include "platform/engine/EventSystem.h"

namespace {

class Tappable : public Component, public PointerHandler {
public:
    int clicks = 0;
    int* heard = nullptr;  // counts every release and click, and outlives the tile
    void OnPointerUp(const PointerEvent&) override {
        if (heard) ++*heard;
    }
    void OnPointerClick(const PointerEvent&) override {
        ++clicks;
        if (heard) ++*heard;
    }
};

class EventSystemTest : public EngineTest {
protected:
    void SetUp() override { GameObject::Create("camera")->AddComponent<Camera>(); }
    Tappable* MakeTile(const char* name, Vector3 at, int order) {
        GameObject* o = GameObject::Create(name);
        o->transform.localPosition = at;
        o->AddComponent<SpriteRenderer>()->sortingOrder = order;
        o->AddComponent<BoxCollider2D>();
        return o->AddComponent<Tappable>();
    }
    Vector2 ScreenOf(Vector3 world) { return Camera::main->WorldToScreenPoint(world); }
};

TEST_F(EventSystemTest, TapReachesTheTopmostColliderOnly) {
    Tappable* low = MakeTile("low", {0, 0}, 1);
    Tappable* high = MakeTile("high", {0.3f, 0}, 2);
    EventSystem::Tap(ScreenOf({0.2f, 0}));
    EXPECT_EQ(high->clicks, 1);
    EXPECT_EQ(low->clicks, 0);
    EventSystem::Tap(ScreenOf({-0.4f, 0}));
    EXPECT_EQ(low->clicks, 1);
}

TEST_F(EventSystemTest, IgnoredLayerDragAndReleaseElsewhereDoNotClick) {
    Tappable* tile = MakeTile("tile", {0, 0}, 1);
    tile->gameObject->layer = "Ignore Raycast";
    EventSystem::Tap(ScreenOf({0, 0}));
    EXPECT_EQ(tile->clicks, 0);
    tile->gameObject->layer = "Default";
    Vector2 p = ScreenOf({0, 0});
    EventSystem::PointerDown(p);
    EventSystem::PointerMove(p + Vector2{60, 0});
    EventSystem::PointerUp(p);
    EXPECT_EQ(tile->clicks, 0);
    EventSystem::PointerDown(p);
    EventSystem::PointerUp(ScreenOf({3, 3}));
    EXPECT_EQ(tile->clicks, 0);
}

TEST_F(EventSystemTest, DestroyedPressTargetIsForgotten) {
    int heardByRemoved = 0;
    Tappable* tile = MakeTile("tile", {0, 0}, 1);
    tile->heard = &heardByRemoved;
    EventSystem::PointerDown(ScreenOf({0, 0}));
    GameObject::Destroy(tile->gameObject);
    run.RunFrames(1);
    Tappable* next = MakeTile("next", {0, 0}, 1);  // another tile where the pressed one was
    EventSystem::PointerUp(ScreenOf({0, 0}));
    EXPECT_EQ(heardByRemoved, 0);  // the removed tile hears nothing more
    EXPECT_EQ(next->clicks, 0);    // and its press does not become the new tile's click
    EventSystem::Tap(ScreenOf({0, 0}));
    EXPECT_EQ(next->clicks, 1);
}

}  // namespace
