#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "SceneFixture.h"
#include "app/Scene.h"
#include "platform/engine/Clip.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Time.h"
#include "profile/TarselPrefs.h"
#include "screens/IdleAnimations.h"
#include "screens/SliderValueFromMemory.h"
#include "themes/PixelFont.h"
#include "themes/ThemeAssistant.h"

namespace {

class IdleAnimationsTest : public EngineTest {
protected:
    static GameObject* Element(const std::string& name) {
        GameObject* o = GameObject::Create(name);
        o->AddComponent<RectTransform>()->Anchor({0.5f, 0.5f}, {0, 0}, {400, 200});
        return o;
    }
    // One element for each of the four idle animations.
    static std::vector<GameObject*> EveryIdleAnimation() {
        std::vector<GameObject*> animated;
        animated.push_back(Element("Shiny"));
        animated.back()->AddComponent<ShinyEffect>();
        animated.push_back(Element("Halo"));
        animated.back()->AddComponent<HaleAnimation>();
        animated.push_back(Element("Bob"));
        auto* bob = animated.back()->AddComponent<LinearAnimatior>();
        bob->posY = true;
        bob->posYampl = 10;
        animated.push_back(Element("Notice"));
        animated.back()->AddComponent<Animation>()->clips.push_back(
            Clip("wiggle", {ClipTrack::RotationZ("", {{0, 0}, {0.5f, 10}, {1, 0}})}));
        animated.back()->AddComponent<NoticeAnimation>("wiggle");
        return animated;
    }
};

// Each animation moves while shown and lets the game rest once hidden.
TEST_F(IdleAnimationsTest, EveryIdleAnimationStopsAskingForFramesWhenHidden) {
    std::vector<GameObject*> animated = EveryIdleAnimation();
    for (GameObject* o : animated) {
        SCOPED_TRACE(o->name);
        for (GameObject* other : animated) other->SetActive(other == o);
        run.RunFor(0.5f);
        EXPECT_EQ(engine.SecondsUntilNextFrame(), 0);
        o->SetActive(false);
        run.RunFrames(2);
        EXPECT_TRUE(std::isinf(engine.SecondsUntilNextFrame()));
    }
}

// Nobody looks: each holds still and the game rests; someone back, each moves on from there.
TEST_F(IdleAnimationsTest, EveryIdleAnimationHoldsStillWhileNobodyLooks) {
    struct Pose {
        Vector3 scale, angles, position;
        float alpha;
        bool operator==(const Pose&) const = default;
    };
    auto pose = [](GameObject* o) {
        GameObject* shine = o->Find("Shine");
        return Pose{o->transform.localScale, o->transform.localEulerAngles,
                    o->GetComponent<RectTransform>()->anchoredPosition,
                    shine ? shine->GetComponent<Image>()->color.a : 0};
    };
    std::vector<GameObject*> animated = EveryIdleAnimation();
    run.RunFor(2.2f);  // the shine is over, in its rest
    Engine::SetAttended(false);
    run.RunFor(2.2f);  // so that the shine would sweep again
    std::vector<Pose> held;
    for (GameObject* o : animated) held.push_back(pose(o));
    run.RunFor(1);
    EXPECT_GT(engine.SecondsUntilNextFrame(), 0.1);
    for (size_t i = 0; i < animated.size(); ++i) EXPECT_EQ(pose(animated[i]), held[i]) << animated[i]->name;

    Engine::SetAttended(true);
    run.RunFor(2.3f);
    for (size_t i = 0; i < animated.size(); ++i) EXPECT_NE(pose(animated[i]), held[i]) << animated[i]->name;
}

TEST_F(IdleAnimationsTest, TheShineSweepsForTwoSecondsThenRestsTwo) {
    GameObject* o = Element("Shiny");
    o->AddComponent<ShinyEffect>();
    auto* light = o->Find("Shine")->GetComponent<Image>();
    run.RunFor(1);
    EXPECT_GT(light->color.a, 0.3f);
    run.RunFor(2);  // in the rest
    EXPECT_EQ(light->color.a, 0);
    EXPECT_GT(engine.SecondsUntilNextFrame(), 0.5);  // resting, the game sleeps
    run.RunFor(2);
    EXPECT_GT(light->color.a, 0.3f);  // the next sweep
}

TEST_F(IdleAnimationsTest, TheHaloKeepsTurningAndBreathes) {
    GameObject* o = Element("Halo");
    o->AddComponent<HaleAnimation>();
    Time::timeScale = 0;  // interface time: it turns on while the game is stopped
    run.RunFor(7);
    EXPECT_NEAR(o->transform.localEulerAngles.z, -90, 1);
    run.RunFor(7);
    EXPECT_NEAR(o->transform.localEulerAngles.z, -180, 1);
    EXPECT_GT(o->transform.localScale.x, 0.99f);
    EXPECT_LT(o->transform.localScale.x, 1.21f);
}

TEST_F(IdleAnimationsTest, TheLinearAnimatorFollowsItsSinesAroundWhereItWasPlaced) {
    GameObject* o = Element("Bob");
    o->GetComponent<RectTransform>()->anchoredPosition = {30, 40};
    o->transform.localScale = {2, 2, 1};
    auto* a = o->AddComponent<LinearAnimatior>();
    a->posY = true;
    a->posYampl = 10;
    a->posYfreq = 2;
    a->sizeX = true;
    a->sizeXampl = 0.5f;
    a->sizeXfreq = 3;
    a->sizeXphase = 1;
    run.RunFor(1.3f);
    const float t = static_cast<float>(Time::realtimeSinceStartup);
    auto* rt = o->GetComponent<RectTransform>();
    EXPECT_NEAR(rt->anchoredPosition.y, 40 + 10 * std::sin(2 * t), 1e-3);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 30);  // its channel is off
    EXPECT_NEAR(o->transform.localScale.x, 2 + 0.5f * std::sin(1 + 3 * t), 1e-3);
    EXPECT_FLOAT_EQ(o->transform.localScale.y, 2);
}

TEST_F(IdleAnimationsTest, TheNoticeLoopsWhileShownAndOnlyFinishesItsCycleOnceHidden) {
    GameObject* o = Element("Notice");
    o->AddComponent<Animation>()->clips.push_back(
        Clip("wiggle", {ClipTrack::RotationZ("", {{0, 0}, {1, 10}})}));
    auto* notice = o->AddComponent<NoticeAnimation>("wiggle");
    run.RunFor(2.5f);
    EXPECT_TRUE(notice->looping());
    EXPECT_NEAR(o->transform.localEulerAngles.z, 5, 0.5f);
    o->SetActive(false);
    EXPECT_FALSE(notice->looping());
    o->SetActive(true);
    EXPECT_TRUE(notice->looping());
}

TEST_F(IdleAnimationsTest, TheSliderShowsTheStoredValue) {
    TarselPrefs::SetString("set_Volume", "0.4");
    GameObject* o = Element("Volume");
    o->SetActive(false);
    auto* slider = o->AddComponent<Slider>();
    o->AddComponent<SliderValueFromMemory>()->key = "set_Volume";
    o->SetActive(true);
    EXPECT_FLOAT_EQ(slider->value(), 0.4f);
    o->SetActive(false);
    o->GetComponent<SliderValueFromMemory>()->key = "set_Nothing";
    o->SetActive(true);
    EXPECT_FLOAT_EQ(slider->value(), 0);
}

TEST_F(IdleAnimationsTest, PixelFontLettersAreTilesOfTheCurrentTheme) {
    BuildScene();
    const auto& tiles = TestScene().themes->GetCurrentSprites();
    ASSERT_FALSE(tiles.empty());
    GameObject* letter = Element("Letter");
    letter->SetActive(false);
    for (int i = 0; i < 6; ++i) GameObject::Create("Pixel", letter)->AddComponent<Image>();
    letter->AddComponent<PixelFont>(TestScene());
    letter->SetActive(true);
    for (int i = 0; i < letter->childCount(); ++i) {
        SpritePtr sprite = letter->GetChild(i)->GetComponent<Image>()->sprite;
        EXPECT_NE(std::find(tiles.begin(), tiles.end(), sprite), tiles.end());
    }
}

}  // namespace
