#include "SceneFixture.h"
#include "EngineFixture.h"
#include "app/Scene.h"
#include "board/SessionAssistant.h"
#include "decoration/CheckMission.h"
#include "platform/engine/Button.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Resources.h"
#include "screens/NestedScrollManager.h"
#include "screens/UIAssistant.h"

namespace {

class PageStripTest : public EngineTest {
protected:
    NestedScrollManager* strip = nullptr;
    void SetUp() override {
        BuildScene();
        SessionAssistant::main->TestMode = true;  // the game's start-up would open pages of its own
        run.RunFrames(2);
        TestScene().pages->ShowPage("MainUI");
        run.RunFor(0.5f);
        strip = NestedScrollManager::main;
        ASSERT_NE(strip, nullptr);
    }
    GameObject* Tab(int i) { return strip->BtnRect[static_cast<size_t>(i)]->gameObject; }
    // A sideways drag across the strip in steps of the given size; the last step is the flick.
    void Drag(float total, float step) {
        Vector2 p{540, 1100};
        EventSystem::PointerDown(p);
        float moved = 0;
        while (std::abs(moved) < std::abs(total)) {
            moved += step;
            EventSystem::PointerMove(p + Vector2{moved, 0});
            run.RunFrames(1);
        }
        EventSystem::PointerUp(p + Vector2{moved, 0});
        run.RunFor(1.5f);
    }
};

TEST_F(PageStripTest, OpensOnTheHomePageWithItsTabRaised) {
    EXPECT_EQ(strip->targetIndex, 2);
    EXPECT_NEAR(strip->scrollbar->value(), 0.5f, 1e-3);
    for (int i = 0; i < NestedScrollManager::SIZE; ++i) {
        GameObject* icon = Tab(i)->GetChild(0);
        bool selected = i == 2;
        EXPECT_FLOAT_EQ(icon->GetComponent<RectTransform>()->anchoredPosition.y, selected ? 40 : 0) << i;
        EXPECT_NEAR(icon->transform.localScale.x, selected ? 1.2f : 1, 1e-3) << i;
        EXPECT_EQ(Tab(i)->GetChild(1)->activeSelf(), selected) << i;
    }
}

TEST_F(PageStripTest, SlowDragSnapsBackAndAFlickTurnsThePage) {
    Drag(-200, -10);  // slow: every movement under 18 pixels
    EXPECT_EQ(strip->targetIndex, 2);
    EXPECT_NEAR(strip->scrollbar->value(), 0.5f, 0.01);
    Drag(-100, -25);  // a flick to the left: the next page
    EXPECT_EQ(strip->targetIndex, 3);
    EXPECT_NEAR(strip->scrollbar->value(), 0.75f, 0.01);
    strip->TabClick(4);
    run.RunFor(1.5f);
    Drag(-100, -25);  // nothing lies beyond the last page
    EXPECT_EQ(strip->targetIndex, 4);
    strip->TabClick(0);
    run.RunFor(1.5f);
    Drag(100, 25);  // nor before the first
    EXPECT_EQ(strip->targetIndex, 0);
    EXPECT_NEAR(strip->scrollbar->value(), 0, 0.01);
}

// The store's goods scroll under its balance, which stays in view at the top of the page.
TEST_F(PageStripTest, TheStoresBalanceStaysInViewWhileItsGoodsScroll) {
    strip->TabClick(0);
    run.RunFor(1.5f);
    GameObject* page = TestScene().pages->gameObject->Find("MainUI/Strip/Content/Store");
    ASSERT_NE(page, nullptr);
    auto rect = [page](const char* path) { return page->Find(path)->GetComponent<RectTransform>()->CanvasRect(); };
    const Rect shown = page->GetComponent<RectTransform>()->CanvasRect();
    const Rect balance = rect("Coins"), pack = rect("Content/coins_500");
    EventSystem::Scroll(shown.center(), -100);
    run.RunFor(1);
    EXPECT_GT(std::abs(rect("Content/coins_500").y - pack.y), 400) << "the goods scrolled";
    EXPECT_EQ(rect("Coins"), balance);
    EXPECT_TRUE(shown.Contains({balance.x, balance.y}) && shown.Contains({balance.x + balance.width,
                                                                          balance.y + balance.height}));
}

TEST_F(PageStripTest, MissionMarkersAreFullSizeOnlyOnTheRoomPage) {
    GameObject* marker = GameObject::Create("marker");
    GameContext game;
    marker->AddComponent<CheckMission>(game);
    struct Case {
        float value, scale;
    } cases[] = {{0.25f, 1}, {0.125f, 0.5f}, {0.375f, 0.5f}, {0.5f, 0}, {0, 0}, {1, 0}};
    for (auto& c : cases) {
        strip->OnScrollbarValueChanged(c.value);
        EXPECT_NEAR(marker->transform.localScale.x, c.scale, 1e-5) << c.value;
    }
}

TEST_F(PageStripTest, PagePositionNeedsToBeStrictlyInsideHalfAPage) {
    strip->scrollbar->SetValueWithoutNotify(0.375f);  // exactly on a border
    strip->targetIndex = 3;
    EXPECT_EQ(strip->SetPosition(), 0);
    EXPECT_EQ(strip->targetIndex, 3);
    strip->scrollbar->SetValueWithoutNotify(0.3f);
    EXPECT_EQ(strip->SetPosition(), 0.25f);
    EXPECT_EQ(strip->targetIndex, 1);
}

}  // namespace

namespace {

class BackKey : public EngineTest {};

TEST_F(BackKey, TheTitleAsksBeforeClosingAndPopupsGoBack) {
    BuildScene();
    SessionAssistant::main->TestMode = true;  // the title stays: the start-up would move on
    run.RunFrames(2);
    auto page = [] { return TestScene().pages->CurrentPage.value_or(""); };
    EventSystem::BackKey();
    EXPECT_EQ(page(), "Quitthegame");
    run.RunFor(0.5f);
    EventSystem::BackKey();
    EXPECT_EQ(page(), "TitleUI");
    run.RunFor(0.5f);
    EventSystem::BackKey();
    run.RunFor(0.5f);
    GameObject::FindInScene("Quitthegame")->Find("Window/Quit")->GetComponent<Button>()->Click();
    EXPECT_TRUE(Application::quitRequested);
}

}  // namespace
