#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "EngineFixture.h"
#include "app/Scene.h"
#include "board/SessionAssistant.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerInput.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/World.h"
#include "screens/IPhoneX.h"
#include "screens/ScreenOrientationMask.h"
#include "screens/UIAssistant.h"

namespace {

using ScreenShapeTest = EngineTest;

TEST_F(ScreenShapeTest, ATopElementMovesClearOfTheNotchOnce) {
    const std::pair<float, float> cases[] = {{0, 0}, {30, 50}, {80, 80}};  // inset, moved down
    for (auto [inset, moved] : cases) {
        Application::safeAreaInset = inset;
        GameObject* top = GameObject::Create("Top");
        top->SetActive(false);
        top->AddComponent<RectTransform>()->Anchor({0.5f, 1}, {0, -80}, {1080, 160});
        top->AddComponent<IPhoneX>();
        top->SetActive(true);
        top->SetActive(false);
        top->SetActive(true);
        EXPECT_FLOAT_EQ(top->GetComponent<RectTransform>()->anchoredPosition.y, -80 - moved) << inset;
    }
}

TEST_F(ScreenShapeTest, AScrollingPageGivesUpItsTopToTheNotchAndKeepsItsBottom) {
    struct Case {
        float inset, pivot, top;  // the rectangle's top edge after; its bottom stays at 0
    };
    const Case cases[] = {{0, 0.5f, 1690}, {30, 0.5f, 1640}, {80, 0.5f, 1610}, {80, 1, 1610}, {80, 0, 1610}};
    for (const Case& c : cases) {
        Application::safeAreaInset = c.inset;
        GameObject* page = GameObject::Create("Page");
        page->SetActive(false);
        auto* rt = page->AddComponent<RectTransform>();
        rt->Anchor({0.5f, 0}, {0, c.pivot * 1690}, {1080, 1690});
        rt->pivot = {0.5f, c.pivot};
        page->AddComponent<IPhoneX>(IPhoneX::Fit::Shrink);
        for (int shown = 0; shown < 2; ++shown) {
            page->SetActive(true);
            page->SetActive(false);
        }
        const float bottom = rt->anchoredPosition.y - rt->sizeDelta.y * c.pivot;
        EXPECT_FLOAT_EQ(bottom, 0) << c.inset << " " << c.pivot;
        EXPECT_FLOAT_EQ(bottom + rt->sizeDelta.y, c.top) << c.inset << " " << c.pivot;
    }
}

TEST_F(ScreenShapeTest, MasksShowTheirChildrenForTheScreensShapeAndFollowAResize) {
    using O = ScreenOrientationMask::ScreenOrientation;
    GameObject* ui = GameObject::Create("UI");
    ui->AddComponent<UIAssistant>();
    auto mask = [](O shape) {
        GameObject* o = GameObject::Create("Mask");
        o->SetActive(false);
        GameObject* child = GameObject::Create("Content", o);
        o->AddComponent<ScreenOrientationMask>()->screenOrientation = shape;
        o->SetActive(true);
        return child;
    };
    GameObject* portrait = mask(O::Portrait);
    GameObject* landscape = mask(O::Landscape);
    Screen::width = 1080;
    Screen::height = 1920;
    run.RunFrames(1);
    EXPECT_TRUE(portrait->activeSelf());
    EXPECT_FALSE(landscape->activeSelf());
    Screen::width = 1920;
    Screen::height = 1080;
    run.RunFrames(1);
    EXPECT_FALSE(portrait->activeSelf());
    EXPECT_TRUE(landscape->activeSelf());
    GameObject::Destroy(landscape->parent());
    run.RunFrames(1);
    Screen::width = 1000;  // a resize after a mask is gone reaches only the live ones
    Screen::height = 1000;
    run.RunFrames(1);
    EXPECT_TRUE(portrait->activeSelf());  // a square screen is not wider than tall
    Screen::width = 1080;
    Screen::height = 1920;
}

// A window turned wider than tall: the screen takes its shape, the pages keep their portrait
// column in the middle, backgrounds and dimmers reach the sides, the sides' tiles show, and a
// click lands on the button under it. Turned back, all is as before.
TEST_F(ScreenShapeTest, TheGameFollowsTheWindowIntoLandscapeAndBack) {
    BuildScene();
    SessionAssistant::main->TestMode = true;
    run.RunFrames(2);
    TestScene().pages->ShowPage("MainUI");
    run.RunFor(0.5f);
    GameObject* ui = TestScene().pages->gameObject;
    auto width = [ui](const std::string& path) {
        return ui->Find(path)->GetComponent<RectTransform>()->CanvasRect().width;
    };
    InputRouter router(540, 960);
    struct Case {
        int windowWidth, windowHeight;
        float screenWidth;
        bool sides;
    };
    for (Case c : {Case{1600, 900, 3413, true}, Case{540, 960, 1080, false}, Case{1000, 600, 3200, true}}) {
        SCOPED_TRACE(c.windowWidth);
        router.Apply({PlayerInput::Kind::Resize, c.windowWidth, c.windowHeight}, engine);
        run.RunFrames(2);
        EXPECT_EQ(Screen::width, static_cast<int>(c.screenWidth));
        EXPECT_EQ(Screen::height, 1920);
        Rect column = ui->GetComponent<RectTransform>()->CanvasRect();
        EXPECT_FLOAT_EQ(column.width, 1080);
        EXPECT_FLOAT_EQ(column.x, (c.screenWidth - 1080) / 2);
        EXPECT_FLOAT_EQ(width("MainUI/Background"), c.screenWidth);
        GameObject* sides = ui->Find("MainUI/LandscapeSides");
        for (int i = 0; i < sides->childCount(); ++i) EXPECT_EQ(sides->GetChild(i)->activeSelf(), c.sides);

        // A popup dims the whole screen, its window in the middle.
        TestScene().pages->StackPage("Quitthegame", true);
        run.RunFor(1);
        EXPECT_FLOAT_EQ(width("Quitthegame/Dim"), c.screenWidth);
        EXPECT_FLOAT_EQ(
            ui->Find("Quitthegame/Window")->GetComponent<RectTransform>()->CanvasRect().center().x,
            c.screenWidth / 2);
        // A click at the window's pixel of "Stay" presses it.
        Vector2 stay =
            ui->Find("Quitthegame/Window/Stay")->GetComponent<RectTransform>()->CanvasRect().center();
        Vector2 at = router.ToWindow(stay);
        for (auto kind : {PlayerInput::Kind::Press, PlayerInput::Kind::Release})
            router.Apply({kind, static_cast<int>(at.x), static_cast<int>(at.y)}, engine);
        run.RunFor(1);
        EXPECT_EQ(TestScene().pages->CurrentPage, "MainUI");
    }
}

// With a notch, everything along the top of the map, the level and the win page moves down by
// the same amount: the win page's counter stays over the map's, the bar under the level's name.
TEST_F(ScreenShapeTest, TheTopsOfThePagesMoveClearOfTheNotchTogether) {
    for (float inset : {0.f, 80.f}) {
        SCOPED_TRACE(inset);
        BuildScene({.safeAreaTop = inset});
        SessionAssistant::main->TestMode = true;
        run.RunFrames(2);
        GameObject* ui = TestScene().pages->gameObject;
        auto rect = [ui](const std::string& path) {
            GameObject* o = ui->Find(path);
            EXPECT_NE(o, nullptr) << path;
            return o ? o->GetComponent<RectTransform>()->CanvasRect() : Rect{};
        };
        const float moved = inset > 0 ? inset : 0;
        TestScene().pages->ShowPage("MainUI");
        run.RunFor(0.5f);
        const Rect mapCoins = rect("MainUI/Strip/Content/Home/Top/Coins");
        EXPECT_FLOAT_EQ(mapCoins.center().y, 1920 - 90 - moved);
        EXPECT_FLOAT_EQ(rect("MainUI/Strip/Content/Home/Bonuses").center().y, 1920 - 90 - moved);
        TestScene().pages->StackPage("YouWin", true);
        run.RunFor(1);
        EXPECT_FLOAT_EQ(rect("YouWin/Coins").center().y, mapCoins.center().y);
        TestScene().pages->ShowPage("Field");
        run.RunFor(1);
        EXPECT_FLOAT_EQ(rect("Field/Top").center().y, 1920 - 90 - moved);
        EXPECT_FLOAT_EQ(rect("Field/StarBar").center().y, 1920 - 196 - moved);
        EXPECT_FLOAT_EQ(rect("Field/Goal").center().y, 1920 - 258 - moved);
        for (auto& root : Engine::current().roots()) GameObject::Destroy(root.get());
        run.RunFrames(1);
    }
    Application::safeAreaInset = 0;
}

}  // namespace
