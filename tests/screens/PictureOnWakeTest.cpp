#include "EngineFixture.h"
#include "screens/Ui.h"

namespace {

using PictureOnWakeTest = EngineTest;

// A picture that costs to draw is drawn when its page first shows, once; never while it is built.
TEST_F(PictureOnWakeTest, IsDrawnOnceWhenItsElementFirstWakes) {
    GameObject* page = GameObject::Create("Page");
    page->AddComponent<RectTransform>();
    page->SetActive(false);
    int drawn = 0;
    SpritePtr picture = Sprite::Make("Picture", Picture(2, 2));
    Image* image = Ui::AddPictureOnWake(Ui::Node("Picture", page), [&] {
        ++drawn;
        return picture;
    });
    run.RunFrames(2);
    EXPECT_EQ(drawn, 0);
    EXPECT_EQ(image->sprite, nullptr);
    page->SetActive(true);
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(image->sprite, picture);
    page->SetActive(false);
    page->SetActive(true);
    run.RunFrames(2);
    EXPECT_EQ(drawn, 1);
}

}  // namespace
