#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/VectorArt.h"
#include "platform/engine/World.h"

namespace {

using WorldViewTest = EngineTest;

struct Tapped : Component, PointerHandler {
    int taps = 0;
    void OnPointerClick(const PointerEvent&) override { ++taps; }
};

// A room in its own view on the right half of the screen: drawn there by its own camera, clipped
// to it, tapped through it, and left alone by the main camera.
TEST_F(WorldViewTest, AWorldOfItsOwnIsDrawnAndTappedInsideItsRectangle) {
    GameObject::Create("Main Camera")->AddComponent<Camera>();
    GameObject* roomCamera = GameObject::Create("Room Camera");
    auto* camera = roomCamera->AddComponent<Camera>();
    camera->orthographicSize = 4;
    GameObject* room = GameObject::Create("Room");
    GameObject* chair = GameObject::Create("Chair", room);
    chair->transform.localPosition = {1, 0, 0};
    auto* sprite = chair->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprite::Make("chair", Picture(10, 10, 0xffffffff));
    sprite->size = {1, 1};
    chair->AddComponent<BoxCollider2D>();
    auto* tapped = chair->AddComponent<Tapped>();

    GameObject* ui = GameObject::Create("UI");
    ui->AddComponent<Canvas>();
    ui->AddComponent<RectTransform>()->Stretch();
    GameObject* page = GameObject::Create("Page", ui);
    page->AddComponent<RectTransform>()->Anchor({0.75f, 0.5f}, {0, 0}, {540, 1920});
    auto* view = page->AddComponent<WorldView>();
    view->camera = camera;
    view->world = room;
    run.RunFrames(1);

    DrawList list = BuildDrawList();
    ASSERT_EQ(list.size(), 1u);  // once, by the view; the main camera leaves the room alone
    // 1920 / 8 = 240 pixels a unit, centred on the view's middle (810, 960).
    EXPECT_NEAR(list[0].dst.x, 810 + 240 - 120, 0.01f);
    EXPECT_NEAR(list[0].dst.width, 240, 0.01f);
    ASSERT_TRUE(list[0].clip);
    EXPECT_EQ(*list[0].clip, (Rect{540, 0, 540, 1920}));

    EventSystem::Tap({1050, 960});
    EXPECT_EQ(tapped->taps, 1);
    EventSystem::Tap({1050 - 540, 960});  // where the main camera would show it: nothing
    EXPECT_EQ(tapped->taps, 1);
    // The view moves with its page, and the room with it.
    page->GetComponent<RectTransform>()->anchoredPosition = {-540, 0};
    list = BuildDrawList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_NEAR(list[0].dst.x, 270 + 240 - 120, 0.01f);
}

TEST_F(WorldViewTest, ArtIsReadAsNestedElementsWithTheirData) {
    const std::string svg = R"svg(<?xml version="1.0"?>
<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">
  <defs><linearGradient id="shade"><stop offset="0" stop-color="#fff"/></linearGradient></defs>
  <!-- <g id="Commented"> -->
  <g id="Quest_1" data-anim-term="0.5">
    <g id="Quest_1_Messy" data-anim="Fade"><g><rect id="Quest_1_Messy_a" x="10" y="20" width="30" height="40" fill="red"/></g></g>
    <circle id="Quest_1_MissionPoint" cx="150" cy="50" r="4" fill="none"/>
  </g>
  <rect id="Floor" x="0" y="80" width="200" height="20" fill="url(#shade)"/>
</svg>)svg";
    std::string error;
    auto art = VectorArt::Parse(svg, error);
    ASSERT_TRUE(art) << error;
    EXPECT_EQ(art->size().x, 200);
    ASSERT_EQ(art->roots().size(), 2u);
    const VectorArt::Element* quest = art->Find("Quest_1");
    ASSERT_TRUE(quest);
    EXPECT_EQ(quest->data.at("anim-term"), "0.5");
    ASSERT_EQ(quest->children.size(), 2u);
    const VectorArt::Element& messy = art->elements()[static_cast<size_t>(quest->children[0])];
    EXPECT_EQ(messy.data.at("anim"), "Fade");
    ASSERT_EQ(messy.children.size(), 1u);  // through the group without an id
    EXPECT_EQ(art->elements()[static_cast<size_t>(messy.children[0])].bounds, (Rect{10, 20, 30, 40}));
    EXPECT_NEAR(art->Find("Quest_1_MissionPoint")->bounds.center().x, 150, 0.01f);
    EXPECT_EQ(art->Find("shade"), nullptr);      // inside <defs>
    EXPECT_EQ(art->Find("Commented"), nullptr);  // inside a comment

    EXPECT_FALSE(VectorArt::Parse("<svg", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
