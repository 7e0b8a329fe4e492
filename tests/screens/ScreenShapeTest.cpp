#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/engine/GameObject.h"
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

}  // namespace
