/*
 * Checks that the item catalogue drives the boosters. The first part reads JSON alone: the shipped
 * catalogue must be consistent, and bad rows must be reported and dropped while the good ones
 * stay. The second part adds one row to the shipped catalogue, installs it before the scene is
 * built and follows the new item to the bar, the board and the store. The catalogue in use is
 * shared by the scene's builders, so installing it has to come before the base SetUp.
 */
#include <nlohmann/json.hpp>
#include <set>

#include "SceneFixture.h"
#include "board/BoardFixture.h"
#include "board/rules/Boosters.h"
#include "play_ui/BoosterButton.h"
#include "platform/engine/Resources.h"
#include "profile/ProfileAssistant.h"
#include "screens/UIAssistant.h"
#include "utils/ItemCatalogue.h"

namespace {

// A file that cannot be read gives an empty string, which then fails the checks on the catalogue's
// content.
std::string ShippedCatalogue() {
    return Resources::LoadText("JsonData/Items.json").value_or("");
}

class ItemCatalogueTest : public EngineTest {};

TEST_F(ItemCatalogueTest, EveryShippedBoosterNamesABoardRuleAndEveryGoodItsOwnSlot) {
    std::vector<std::string> errors;
    ItemCatalogue shipped = ItemCatalogue::Read(ShippedCatalogue(), &errors);
    EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
    ASSERT_EQ(shipped.Boosters().size(), 6u);
    for (const Item* booster : shipped.Boosters())
        EXPECT_NE(BoardRules::FindBoosterRule(booster->rule), nullptr) << booster->key << ": " << booster->rule;
    // Inserting into a set reports false for a value already there, so two goods claiming one
    // store slot fail here with the key of the second.
    std::set<int> slots;
    for (const Item* good : shipped.StoreGoods()) EXPECT_TRUE(slots.insert(*good->storeSlot).second) << good->key;
    std::vector<std::string> starts;
    for (const Item* kind : shipped.StartBoosters()) starts.push_back(kind->key);
    EXPECT_EQ(starts, (std::vector<std::string>{"bombs", "rainbow", "time"}));  // by unlock level
}

TEST_F(ItemCatalogueTest, RowsThatCannotBeItemsAreNamedAndLeftOut) {
    std::vector<std::string> errors;
    // Five entries are read. The first "a" is kept; the row without a key, the number 7 and the
    // second "a" are dropped with an error each. "b" is kept although its use is unknown, which
    // gives the fourth error and a use of None.
    ItemCatalogue read = ItemCatalogue::Read(
        R"({"items": [{"key": "a", "use": "level"}, {"name": "no key"}, 7, {"key": "a"}, {"key": "b", "use": "later"}]})",
        &errors);
    ASSERT_EQ(read.Items().size(), 2u);
    EXPECT_EQ(read.Find("a")->name, "a");  // the key names its objects when no name is given
    EXPECT_EQ(read.Find("b")->use, Item::Use::None);
    EXPECT_EQ(errors.size(), 4u) << testing::PrintToString(errors);
    errors.clear();
    // Valid JSON, but a list where an object with "items" is expected: that is one error for the
    // whole text and an empty catalogue, not a crash.
    EXPECT_TRUE(ItemCatalogue::Read("[]", &errors).Items().empty());
    EXPECT_EQ(errors.size(), 1u);
}

// A new booster is a row of the catalogue: its button on the board's bar, its place in the store's
// goods, and its rule acting on the board and charging its item, with no code of its own.
class NewBooster : public BoardTest {
protected:
    // The base SetUp builds the scene, and the bar and store take their rows from the catalogue in
    // use at that moment. Installed after it, the new row would have no button.
    void SetUp() override {
        nlohmann::json catalogue = nlohmann::json::parse(ShippedCatalogue());
        catalogue["items"].push_back({{"key", "broom"},
                                      {"name", "Broom"},
                                      {"picture", "🧹"},
                                      {"analytics", "BROOM"},
                                      {"store", 7},
                                      {"use", "level"},
                                      {"rule", "clear from top"}});
        ItemCatalogue::Use(ItemCatalogue::Read(catalogue.dump()));
        BoardTest::SetUp();
    }

    // Searches the whole tree below an object, testing a child before going into that child's own
    // children. It returns the first match, or null when there is none.
    static GameObject* Deep(GameObject* from, const std::string& name) {
        for (auto& child : from->children()) {
            if (child->name == name) return child.get();
            if (GameObject* found = Deep(child.get(), name)) return found;
        }
        return nullptr;
    }
};

TEST_F(NewBooster, ACatalogueRowIsABoosterOnTheBarInTheStoreAndOnTheBoard) {
    GameObject* bar = TestScene().pages->FindPanel("Field")->gameObject->Find("Boosters");
    ASSERT_NE(bar, nullptr);
    GameObject* broom = bar->Find("Broom");
    ASSERT_NE(broom, nullptr);
    // Four buttons now share the bar, from -390 to 390; evenly spread that puts them 260 apart.
    // The new one takes the right end.
    EXPECT_EQ(bar->childCount(), 4);
    EXPECT_EQ(bar->Find("Undo")->GetComponent<RectTransform>()->anchoredPosition.x, -390);
    EXPECT_EQ(broom->GetComponent<RectTransform>()->anchoredPosition.x, 390);
    // Two floors: A A A B B B below, C C C above; the broom clears from the top.
    std::vector<int3> places;
    for (int x = 0; x < 6; ++x) places.emplace_back(0, x, 0);
    for (int x = 0; x < 3; ++x) places.emplace_back(1, x, 4);
    ASSERT_NO_FATAL_FAILURE(Play(MakeLevel(places, 2)));
    // Colours are fixed after dealing so that each row of three is a triple of its own, and the
    // one on the upper floor is the C triple.
    for (int x = 0; x < 6; ++x) Tile(0, x, 0)->SetColorId(x < 3 ? 0 : 1);
    for (int x = 0; x < 3; ++x) Tile(1, x, 4)->SetColorId(2);
    UserProfile& profile = TestScene().profile->local_profile;
    // Exactly one is owned, so the click uses it rather than leading to the store, and the count
    // must end at 0.
    profile["broom"] = 1;
    broom->GetComponent<BoosterButton>()->OnClick();
    // Nine tiles less the cleared triple leaves six. The wait also needs the session to take input
    // again, which marks the booster's action as finished.
    ASSERT_TRUE(run.RunUntil([] { return Slot::all.size() == 6 && SessionAssistant::main->iteraction; }, 3));
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Tile(1, x, 4), nullptr);
    EXPECT_EQ(profile["broom"], 0);
    EXPECT_EQ(SessionAssistant::main->UsesOf("broom"), 1);

    TestScene().pages->StackPage("StoreCoin", true);
    run.RunFor(0.5f);
    GameObject* store = GameObject::FindInScene("StoreCoin");
    ASSERT_NE(store, nullptr);
    // The bundle's place within the store's layout is not part of the test, so it is searched for
    // at any depth.
    GameObject* bundle = Deep(store, "bundle_master");
    ASSERT_NE(bundle, nullptr);
    EXPECT_NE(bundle->Find("Goods/broom"), nullptr);
}

}  // namespace
