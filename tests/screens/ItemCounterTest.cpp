#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "profile/ProfileAssistant.h"
#include "screens/ItemCounter.h"
#include "screens/ItemMask.h"

namespace {

class ItemCounterTest : public EngineTest {
protected:
    GameContext game;

    void MakeProfile() {
        game.profile = GameObject::Create("ProfileAssistant")
                           ->AddComponent<ProfileAssistant>(R"({"coins":100,"hint":3})");
        Inventory()["coins"] = 100;
        Inventory()["hint"] = 3;
    }
    std::map<std::string, int>& Inventory() { return game.profile->local_profile.inventory; }
    Text* Counter(const std::string& item) {
        GameObject* o = GameObject::Create("Counter");
        o->SetActive(false);
        auto* text = o->AddComponent<Text>();
        o->AddComponent<ItemCounter>(game)->itemID = item;
        o->SetActive(true);
        return text;
    }
};

TEST_F(ItemCounterTest, CoinsCountUpOverThreeSecondsOnlyFromTheSecondRefreshWhileShown) {
    MakeProfile();
    Text* coins = Counter("coins");
    Text* hints = Counter("hint");
    EXPECT_EQ(coins->text, "100");  // the first refresh shows the count at once
    Inventory()["coins"] = 400;
    Inventory()["hint"] = 9;
    ItemCounter::RefreshAll();
    EXPECT_EQ(hints->text, "9");  // other items jump
    EXPECT_EQ(coins->text, "100");
    run.RunFor(1.5f);
    int halfway = std::stoi(coins->text);
    EXPECT_GT(halfway, 100);
    EXPECT_LT(halfway, 400);
    run.RunFor(1.6f);
    EXPECT_EQ(coins->text, "400");
    // Hidden, it does not count: the number is right when it shows again.
    coins->gameObject->SetActive(false);
    Inventory()["coins"] = 50;
    ItemCounter::RefreshAll();
    EXPECT_EQ(coins->text, "50");
}

TEST_F(ItemCounterTest, WithoutAProfileCountersReadZero) {
    Text* coins = Counter("coins");
    EXPECT_EQ(coins->text, "0");
}

TEST_F(ItemCounterTest, MasksShowTheirChildrenWhenTheCountComparesAsAsked) {
    using Op = ItemMask::ComparisonOperator;
    struct Case {
        int count;
        Op op;
        int value;
        bool shown;
    };
    const Case cases[] = {
        {2, Op::Less, 3, true},          {3, Op::Less, 3, false},      {4, Op::Greater, 3, true},
        {3, Op::Greater, 3, false},      {3, Op::Equal, 3, true},      {2, Op::Equal, 3, false},
        {3, Op::EqualLess, 3, true},     {4, Op::EqualLess, 3, false}, {3, Op::EqualGreater, 3, true},
        {2, Op::EqualGreater, 3, false}, {2, Op::NotEqual, 3, true},   {3, Op::NotEqual, 3, false},
    };
    MakeProfile();
    GameObject* o = GameObject::Create("Mask");
    GameObject* child = GameObject::Create("Badge", o);
    auto* mask = o->AddComponent<ItemMask>(game);
    mask->itemID = "hint";
    for (const Case& c : cases) {
        mask->mustBe = c.op;
        mask->value = c.value;
        Inventory()["hint"] = c.count;
        ItemCounter::RefreshAll();
        EXPECT_EQ(child->activeSelf(), c.shown) << c.count << " " << static_cast<int>(c.op) << " " << c.value;
    }
    // Without a profile every count is 0.
    GameObject::Destroy(game.profile->gameObject);
    game.profile = nullptr;
    run.RunFrames(1);
    mask->mustBe = Op::Equal;
    mask->value = 0;
    mask->Refresh();
    EXPECT_TRUE(child->activeSelf());
}

}  // namespace
