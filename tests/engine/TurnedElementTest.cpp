#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Picture.h"
#include "platform/engine/RectTransform.h"

namespace {

using TurnedElementTest = EngineTest;

// A turned nine-slice picture (a tile's face) turns as a whole about its centre.
TEST_F(TurnedElementTest, ASlicedPictureTurnsAsAWhole) {
    GameObject* o = GameObject::Create("Tile");
    o->AddComponent<RectTransform>()->Anchor({0.5f, 0.5f}, {0, 0}, {200, 200});
    o->transform.localEulerAngles.z = 90;
    auto sprite = Sprite::Make("face", Picture(30, 30, 0xffffffff));
    sprite->borderLeft = sprite->borderRight = sprite->borderTop = sprite->borderBottom = 10;
    auto* image = o->AddComponent<Image>();
    image->sprite = sprite;
    image->type = Image::Type::Sliced;
    DrawList list;
    image->Draw(list, 1, std::nullopt);
    ASSERT_EQ(list.size(), 9u);
    // The lower left corner slice lands at the lower right after a quarter turn.
    const DrawCommand& corner = list[6];
    EXPECT_FLOAT_EQ(corner.rotation, 90);
    EXPECT_NEAR(corner.dst.center().x, 540 + 95, 1e-3);
    EXPECT_NEAR(corner.dst.center().y, 960 - 95, 1e-3);
}

}  // namespace
