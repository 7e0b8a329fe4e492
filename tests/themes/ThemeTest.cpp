/*
 * Drives the shop of tile sets and backgrounds through a running game: the tests press an item or
 * call its select method, then compare the theme in use, the item's markers, the page shown, the
 * player's coins and the stored keys. The fixture puts an in-memory store under the preferences,
 * starts the game and opens the themes page, and that store outlives a restart within a test.
 * Items are refreshed when the page is shown, so a test that edits coins or level for the items to
 * display shows the page again first. Later tests look at the picture sets themselves, their
 * fallbacks, and the pages that present a newly obtained theme.
 */
#include <memory>
#include <vector>

#include "SceneFixture.h"
#include "board/BoardFixture.h"
#include "board/LevelProfile.h"
#include "decoration/TabGroup.h"
#include "platform/engine/Image.h"
#include "platform/services/MemoryPrefsStore.h"
#include "profile/ProfileAssistant.h"
#include "profile/TarselPrefs.h"
#include "screens/CPanel.h"
#include "screens/NestedScrollManager.h"
#include "screens/UIAssistant.h"
#include "screens/Ui.h"
#include "store/AdsAssistantS.h"
#include "themes/ThemeAssistant.h"
#include "themes/ThemeBGItem.h"
#include "themes/ThemeBGSelector.h"
#include "themes/ThemeTileItem.h"
#include "themes/ThemeTileSelector.h"

namespace {

using Sprites = ThemeAssistant::ThemeSprites;
using BG = ThemeAssistant::ThemeBG;

class Themes : public BoardTest {
protected:
    // Kept by the fixture rather than the game, so the stored keys survive Restart and each test
    // begins with a store of its own.
    std::shared_ptr<MemoryPrefsStore> store = std::make_shared<MemoryPrefsStore>();

    // The store goes in before the game starts, because the start reads the current theme names
    // from it.
    void SetUp() override {
        TarselPrefs::Use(store);
        StartGame();
    }
    // Shared by SetUp and Restart. It does not touch the store, and it insists on a rewarded video
    // being available, so a game without an ad network cannot be started through it.
    void StartGame() {
        BoardTest::SetUp();
        AdsAssistantS::main->Initialize();  // the start-up that would bring the ad network up stays out
        ASSERT_TRUE(run.RunUntil([] { return AdsAssistantS::main->RewardedVideoAvailability(); }, 3));
        ShowThemesPage();
    }
    // The game closes and starts again on the same stored data.
    void Restart() {
        // Item pointers taken before this belong to destroyed objects; look them up again with
        // TileItem or BGItem afterwards.
        for (auto& root : Engine::current().roots()) GameObject::Destroy(root.get());
        run.RunFrames(1);
        StartGame();
    }
    // The main screen shown anew, so its items show the profile as it is now.
    void ShowThemesPage() {
        ASSERT_TRUE(run.RunUntil([] { return CPanel::uiAnimation == 0; }, 2));
        // Going through Field makes MainUI a real page change even when it is the current page.
        // Each change waits until no panel is animating.
        if (Page() != "Field") TestScene().pages->ShowPage("Field");
        ASSERT_TRUE(run.RunUntil([] { return CPanel::uiAnimation == 0; }, 2));
        TestScene().pages->ShowPage("MainUI");
        run.RunFor(0.5f);
        NestedScrollManager::main->TabClick(3);
        run.RunFor(1.5f);
        // The player looks at the backgrounds' tab and back at the tiles', which the page opens on.
        auto* tabs = TestScene().pages->gameObject->GetComponentInChildren<TabGroup>();
        ASSERT_TRUE(tabs);
        for (auto tab : {TabGroup::TabType::BG, TabGroup::TabType::Icon}) {
            tabs->SelectTab(tab);
            run.RunFrames(2);
        }
    }
    static ThemeAssistant& themes() { return *TestScene().themes; }
    static UserProfile& profile() { return TestScene().profile->local_profile; }
    static std::string Page() { return TestScene().pages->CurrentPage.value_or(""); }
    // The theme pictures of a card or a popup, in their order.
    static std::vector<Image*> Pictures(GameObject* tiles) {
        // The card holds other images too, so only objects named Picture count. Callers compare by
        // position, which makes the order of this list part of the result.
        std::vector<Image*> pictures;
        for (Image* image : tiles->GetComponentsInChildren<Image>(true))
            if (image->gameObject->name == "Picture") pictures.push_back(image);
        return pictures;
    }
    // Searches by the name of the game object. An unknown name gives nullptr, and the tests use
    // the result unchecked, so the name has to exist in the scene.
    static ThemeTileItem* TileItem(const std::string& name) {
        for (ThemeTileItem* item : ThemeTileItem::all)
            if (item->gameObject->name == name) return item;
        return nullptr;
    }
    static ThemeBGItem* BGItem(const std::string& name) {
        for (ThemeBGItem* item : ThemeBGItem::all)
            if (item->gameObject->name == name) return item;
        return nullptr;
    }
    // Taps the item and lets what it starts (a popup, or a video on the sandbox's test advertisement,
    // watched to its end unless the player closes it at once) run to its end.
    void Choose(ThemeTileItem* item, bool closeTheAd = false) {
        // A failed ASSERT in this helper only leaves the helper; the calling test goes on to its
        // own checks.
        item->bntActive->Click();
        if (closeTheAd) {
            GameObject* ad = GameObject::FindInScene("TestAdvertisement");
            ASSERT_TRUE(run.RunUntil([ad] { return ad->activeInHierarchy(); }, 3));
            ad->Find("Close")->GetComponent<Button>()->Click();
        }
        // One frame passes first so that the loading panel can come up; polled at once, the wait
        // could end before the video had begun. The limit of 12 leaves room for a video watched to
        // its end.
        run.RunFrames(1);
        ASSERT_TRUE(run.RunUntil([] { return !TestScene().pages->GetPanelVisible("LoadingSimple"); }, 12));
        run.RunFor(0.6f);
        // The next video loads before the player chooses again.
        ASSERT_TRUE(run.RunUntil([] { return AdsAssistantS::main->RewardedVideoAvailability(); }, 3));
    }
    // Joins the names of all active backgrounds with commas. Two left on together would read like
    // "Default,Forest", so comparing with a single name also proves that nothing else is showing.
    std::string ShownBackground() {
        std::string shown;
        for (auto& child : themes().themeSkinParent->children())
            if (child->activeSelf()) shown += (shown.empty() ? "" : ",") + child->name;
        return shown;
    }
};

TEST_F(Themes, AFirstStartUsesTheDefaultsAndMarksThem) {
    EXPECT_EQ(themes().CurrentThemeSprites(), Sprites::Default);
    EXPECT_EQ(themes().CurrentThemeBG(), BG::Default);
    EXPECT_EQ(ShownBackground(), "Default");
    // Comparing the marker with the name on every item checks both sides: the default is marked
    // and no other item is.
    for (ThemeTileItem* item : ThemeTileItem::all)
        EXPECT_EQ(item->selected->activeSelf(), item->themetile == "Default") << item->themetile;
    for (ThemeBGItem* item : ThemeBGItem::all)
        EXPECT_EQ(item->selected->activeSelf(), item->themebg == "Default") << item->themebg;
    EXPECT_FALSE(TileItem("Default")->coinbox->activeSelf());  // free: nothing to pay
}

TEST_F(Themes, StoredNamesAreReadWithoutRegardToCaseAndUnknownOnesGiveTheDefault) {
    struct Case {
        const char *tile, *bg;
        Sprites wantTile;
        BG wantBG;
    } cases[] = {{"fruits", "SPACE", Sprites::Fruits, BG::Space},
                 {"Numbers", "jungle", Sprites::Numbers, BG::Jungle},
                 {"Plant", "3", Sprites::Default, BG::Default},
                 {"", "Spring ", Sprites::Default, BG::Default}};
    // The names are written straight to the store and read by the next start. "fruits" comes back
    // as the enum's own spelling, while "3" is not taken as an index and "Spring " is not trimmed.
    // The cases share one process, so a default case following Jungle also shows that a start
    // replaces the static selection left by the previous one.
    for (const Case& c : cases) {
        store->Set(ThemeAssistant::keyCurrentThemeSprites, c.tile);
        store->Set(ThemeAssistant::keyCurrentThemeBG, c.bg);
        Restart();
        EXPECT_EQ(themes().CurrentThemeSprites(), c.wantTile) << c.tile;
        EXPECT_EQ(themes().CurrentThemeBG(), c.wantBG) << c.bg;
        EXPECT_EQ(ThemeTileItem::selectedTheme, Pellic::Utils::EnumName(c.wantTile));
        EXPECT_EQ(ShownBackground(), Pellic::Utils::EnumName(c.wantBG));
    }
}

// A game without an ad network sells the themes of videos for coins: no theme waits on an ad.
TEST_F(Themes, WithoutVideosAThemeOfVideosIsSoldForCoins) {
    // The game started by SetUp has an ad network, so it is torn down and started by hand with ads
    // off. Restart would not do, since StartGame waits for a video.
    for (auto& root : Engine::current().roots()) GameObject::Destroy(root.get());
    run.RunFrames(1);
    settings.ads = "off";
    BoardTest::SetUp();
    run.RunFrames(3);
    ShowThemesPage();
    ThemeTileItem* animal = TileItem("Animal");
    EXPECT_EQ(animal->needVideo, 0);
    // With a network the same item asks for 3 videos and 0 coins. Here the price moves over to
    // coins: 450 / 3 = 150 for each video.
    ASSERT_EQ(animal->needSeeds, 450);  // three videos
    EXPECT_TRUE(animal->bntActive->interactable);
    profile()["coins"] = 450;
    // Pressed directly, because Choose ends by waiting for the next video to be available.
    animal->bntActive->Click();
    run.RunFor(1);
    EXPECT_EQ(profile()["coins"], 0);
    EXPECT_TRUE(profile().IsThemeTile("Animal"));
}

TEST_F(Themes, ACoinThemeOpensTheStoreUntilTheCoinsCoverItsPrice) {
    ThemeTileItem* fruits = TileItem("Fruits");
    ASSERT_EQ(fruits->needSeeds, 300);
    EXPECT_EQ(fruits->txtPrice->text, "300");
    // One coin short of 300: the press leads to the coin store and takes nothing, not even part of
    // the price.
    profile()["coins"] = 299;
    Choose(fruits);
    EXPECT_EQ(Page(), "StoreCoin");
    EXPECT_EQ(profile()["coins"], 299);
    EXPECT_FALSE(profile().IsThemeTile("Fruits"));
    EXPECT_EQ(themes().CurrentThemeSprites(), Sprites::Default);

    // Leaves the coin store before the second try. Exactly 300 coins are then enough and leave 0,
    // so the price itself is included in what suffices.
    ShowThemesPage();
    profile()["coins"] = 300;
    Choose(fruits);
    EXPECT_EQ(profile()["coins"], 0);
    EXPECT_TRUE(profile().IsThemeTile("Fruits"));
    EXPECT_EQ(themes().CurrentThemeSprites(), Sprites::Fruits);
    // The chosen set is stored under its own key, the one a restart reads it from.
    EXPECT_EQ(store->Get(ThemeAssistant::keyCurrentThemeSprites, ""), "Fruits");
    EXPECT_EQ(Page(), "UnlockTile");
    EXPECT_EQ(ThemeTileSelector::unlocktile, "Fruits");
    EXPECT_TRUE(fruits->selected->activeSelf());
    EXPECT_FALSE(TileItem("Default")->selected->activeSelf());
    EXPECT_FALSE(fruits->coinbox->activeSelf());

    // Owned now: choosing it again, or another owned one, applies at once, pays nothing, opens nothing.
    ShowThemesPage();
    Choose(TileItem("Default"));
    Choose(fruits);
    // With 0 coins, a second purchase at 300 would have opened StoreCoin. Ending on MainUI shows
    // that ownership is looked at before the price.
    EXPECT_EQ(profile()["coins"], 0);
    EXPECT_EQ(Page(), "MainUI");
    EXPECT_EQ(themes().CurrentThemeSprites(), Sprites::Fruits);
}

// The count lives in the profile under the item's key, and the label shows it against needVideo. A
// video closed early leaves 0/3, the first one watched gives 1/3, and two more reach 3, which
// grants the theme and puts it in use without a further press.
TEST_F(Themes, AVideoThemeCountsEveryWatchedVideoAndIsOwnedAfterTheLast) {
    ThemeTileItem* animal = TileItem("Animal");
    ASSERT_EQ(animal->needSeeds, 0);
    ASSERT_EQ(animal->needVideo, 3);
    EXPECT_EQ(animal->key, "theme_rv_animal");
    EXPECT_EQ(animal->txtPrice->text, "0/3");

    Choose(animal, true);  // closed before its end
    EXPECT_EQ(profile()["theme_rv_animal"], 0);
    EXPECT_EQ(animal->txtPrice->text, "0/3");
    EXPECT_FALSE(TestScene().pages->GetPanelVisible("LoadingSimple"));

    Choose(animal);
    EXPECT_EQ(animal->txtPrice->text, "1/3");
    EXPECT_EQ(themes().CurrentThemeSprites(), Sprites::Default);
    EXPECT_EQ(Page(), "MainUI");

    // No video to watch: the item waits and cannot be pressed, and wakes when one comes.
    AdsAssistantS::main->SetRewardedVideoAvailability(false);
    EXPECT_TRUE(animal->loading_area->activeSelf());
    EXPECT_FALSE(animal->purchase_area->activeSelf());
    EXPECT_FALSE(animal->bntActive->interactable);
    // Availability has to return before the next Choose: the button cannot be pressed without it.
    AdsAssistantS::main->SetRewardedVideoAvailability(true);
    EXPECT_TRUE(animal->purchase_area->activeSelf());
    EXPECT_TRUE(animal->bntActive->interactable);

    Choose(animal);
    Choose(animal);
    EXPECT_EQ(profile()["theme_rv_animal"], 3);
    EXPECT_TRUE(profile().IsThemeTile("Animal"));
    EXPECT_EQ(themes().CurrentThemeSprites(), Sprites::Animal);
    EXPECT_EQ(Page(), "UnlockTile");
    EXPECT_EQ(ThemeTileSelector::unlocktile, "Animal");
    // Owned: a later loss of videos no longer touches the item.
    AdsAssistantS::main->SetRewardedVideoAvailability(false);
    EXPECT_TRUE(animal->bntActive->interactable);
}

TEST_F(Themes, TheUnlockPageShowsOnlyTheThemeObtained) {
    profile()["coins"] = 1000;
    Choose(TileItem("Toy"));
    ASSERT_EQ(Page(), "UnlockTile");
    auto* selector = GameObject::FindInScene("UnlockTile")->GetComponentInChildren<ThemeTileSelector>();
    for (auto& child : selector->tile_parent->children())
        EXPECT_EQ(child->activeSelf(), child->name == "Toy") << child->name;
    const auto& toy = themes().GetThemeSprites(Sprites::Toy);
    std::vector<Image*> shown = Pictures(selector->tile_parent->Find("Toy"));
    ASSERT_EQ(shown.size(), 5u);
    // The unlock card shows five pictures spread over the set, at indexes 0, 4, 8, 12 and 16. The
    // size check above keeps a shorter list from passing unnoticed.
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i]->sprite, toy[i * 4]) << i;
}

// The themes page shows four pictures of every set, each drawn alone when the page first shows;
// a set drawn whole later holds the very pictures the page shows.
TEST_F(Themes, ThePageDrawsOnlyThePicturesItShowsAndTheSetsTakeThemIn) {
    // This has to run before any GetThemeSprites call below, since asking for a set adds it to
    // themePictures. Right after the start only the default set is there.
    for (auto& [theme, set] : themes().themePictures)
        EXPECT_EQ(theme, Sprites::Default) << "drawn whole: " << static_cast<int>(theme);
    for (const char* theme : {"Fruits", "Flag", "Numbers"}) {
        std::vector<Image*> shown = Pictures(TileItem(theme)->tiles);
        ASSERT_EQ(shown.size(), 4u) << theme;
        const auto& set = themes().GetThemeSprites(ThemeAssistant::SpritesByName(theme));
        for (size_t i = 0; i < shown.size(); ++i) {
            ASSERT_TRUE(shown[i]->sprite) << theme << i;
            // The four pictures on the page are numbers 0, 5, 10 and 15 of the set. Comparing the
            // sprites themselves shows that drawing the whole set reused them instead of making
            // new ones.
            EXPECT_EQ(shown[i]->sprite, set[i * 5]) << theme << i;
        }
    }
    // A set runs from 0 to 19, so 20 is the first index past its end. An index or a theme value
    // outside the range yields nullptr.
    EXPECT_EQ(themes().ThemePicture(Sprites::Toy, 20), nullptr);
    EXPECT_EQ(themes().ThemePicture(static_cast<Sprites>(8), 0), nullptr);
}

TEST_F(Themes, ANewTileThemeRepaintsTheBoardAtOnceAndEachTileKeepsItsColour) {
    // Colours 0, 7 and 19 take the first, a middle and the last picture of a set.
    ASSERT_NO_FATAL_FAILURE(PlayRow({0, 7, 19}));
    themes().SetThemeSprites("Toy");
    const auto& toy = themes().GetThemeSprites(Sprites::Toy);
    for (int x = 0; x < 3; ++x) {
        Slot* tile = Tile(0, x, 0);
        EXPECT_EQ(tile->image->sprite, toy[static_cast<size_t>(tile->color_id)]) << x;
    }
    // The loop reads color_id from the tile, so it would also pass if repainting had renumbered
    // the tiles; this pins the id to the one dealt.
    EXPECT_EQ(Tile(0, 1, 0)->color_id, 7);
}

TEST_F(Themes, AColourPastTheEndOfASetTakesTheDefaultPicture) {
    const auto& fruits = themes().GetThemeSprites(Sprites::Fruits);
    // Toy is given a set of only five pictures before it is selected. Index 4 is the last it has,
    // so 5 and 19 fall back to the default set's pictures at the same index.
    themes().themePictures[Sprites::Toy] = {fruits.begin(), fruits.begin() + 5};
    themes().SetThemeSprites(Sprites::Toy);
    EXPECT_EQ(themes().SpriteOf(4), fruits[4]);
    EXPECT_EQ(themes().SpriteOf(5), themes().GetThemeSprites(Sprites::Default)[5]);
    EXPECT_EQ(themes().SpriteOf(19), themes().GetThemeSprites(Sprites::Default)[19]);
    EXPECT_TRUE(themes().GetThemeSprites(static_cast<Sprites>(8)).empty());
}

TEST_F(Themes, ABackgroundIsUsableFromItsLevelOn) {
    ThemeBGItem* forest = BGItem("Forest");
    ASSERT_EQ(forest->needLevel, 10);
    EXPECT_EQ(forest->txtPrice->text, "Level 10");
    // Level 9 is the last that is refused and level 10, tried below, the first that is accepted. A
    // refused choice opens NeedMoreLevel and leaves the background as it was.
    for (int level : {1, 9}) {
        profile().current_level = level;
        // The item takes up the new level when the page is shown, and this also leaves the popup
        // opened in the previous round.
        ShowThemesPage();
        EXPECT_TRUE(forest->levelbox->activeSelf());
        EXPECT_EQ(forest->objs->GetComponentInChildren<Graphic>(true)->color, forest->disbledColor);
        forest->SelectBG();
        EXPECT_EQ(Page(), "NeedMoreLevel") << level;
        EXPECT_EQ(themes().CurrentThemeBG(), BG::Default);
    }
    profile().current_level = 10;
    ShowThemesPage();
    EXPECT_FALSE(forest->levelbox->activeSelf());
    EXPECT_EQ(forest->objs->GetComponentInChildren<Graphic>(true)->color, Color::white());
    forest->SelectBG();
    EXPECT_EQ(Page(), "MainUI");
    EXPECT_EQ(ShownBackground(), "Forest");
    EXPECT_TRUE(forest->selected->activeSelf());
    EXPECT_FALSE(BGItem("Default")->selected->activeSelf());
    EXPECT_EQ(store->Get(ThemeAssistant::keyCurrentThemeBG, ""), "Forest");
}

TEST_F(Themes, ARestartKeepsTheChosenTilesBackgroundAndOwnedThemes) {
    profile()["coins"] = 300;
    // High enough for Room, so SelectBG applies it instead of opening NeedMoreLevel.
    profile().current_level = 20;
    Choose(TileItem("Dessert"));
    ShowThemesPage();
    BGItem("Room")->SelectBG();
    ShowThemesPage();  // a page change writes the profile
    Restart();
    EXPECT_EQ(themes().CurrentThemeSprites(), Sprites::Dessert);
    EXPECT_EQ(ShownBackground(), "Room");
    EXPECT_TRUE(profile().IsThemeTile("Dessert"));
    EXPECT_TRUE(TileItem("Dessert")->selected->activeSelf());
    EXPECT_FALSE(TileItem("Dessert")->coinbox->activeSelf());
    EXPECT_TRUE(BGItem("Room")->selected->activeSelf());
    EXPECT_EQ(themes().SpriteOf(3), themes().GetThemeSprites(Sprites::Dessert)[3]);
}

// Two backgrounds due at one level: each is presented in turn, and using the last starts the level.
TEST_F(Themes, UsingAnUnlockedBackgroundGoesOnToTheNextLevel) {
    ASSERT_NO_FATAL_FAILURE(PlayRow({0, 0, 0}));
    for (int x = 0; x < 3; ++x) Tap(Tile(0, x, 0));
    ASSERT_TRUE(run.RunUntil([] { return Page() == "YouWin" && CPanel::uiAnimation == 0; }, 4));
    ASSERT_EQ(profile().current_level, 2);
    // Set after the win has raised the level to 2 and before PlayNextLevel, so both entries are
    // due when the next level is asked for.
    ProjectParameters::main->bgRewards = {{2, "Space"}, {2, "Sky"}};
    SessionAssistant::main->PlayNextLevel();
    auto* selector =
        GameObject::FindInScene("UnlockBackground")->GetComponentInChildren<ThemeBGSelector>(true);
    // Using Space keeps the UnlockBackground page up, now presenting Sky. Using Sky leaves nothing
    // due, and level 2 begins.
    for (const char* bg : {"Space", "Sky"}) {
        ASSERT_EQ(Page(), "UnlockBackground");
        ASSERT_TRUE(run.RunUntil([] { return CPanel::uiAnimation == 0; }, 2));
        EXPECT_EQ(ThemeBGSelector::unlockbg, bg);
        for (auto& child : selector->bg_parent->children())
            EXPECT_EQ(child->activeSelf(), child->name == bg) << child->name;
        // The card shows the background itself: its pictures drawn large on its sky, not a bare sky.
        GameObject* card = selector->bg_parent->Find(bg);
        const float side = Ui::Rect(card).CanvasRect().width;
        std::vector<Text*> motifs;
        for (Text* text : card->GetComponentsInChildren<Text>())
            if (text->gameObject->name == "Motif") motifs.push_back(text);
        ASSERT_EQ(motifs.size(), 3u);
        // Sizes are measured against the card's own width, so the check holds at any resolution:
        // on a card 400 wide, the first motif must exceed 120.
        EXPECT_GT(motifs[0]->fontSize, side * 0.3f);
        EXPECT_GT(Ui::Rect(motifs[0]->gameObject).CanvasRect().width, side * 0.3f);
        selector->SelectBG();
        EXPECT_EQ(ShownBackground(), bg);
    }
    // LevelProfile::main is tested for null before its level is read, as the wait may poll before
    // the new level exists.
    ASSERT_TRUE(run.RunUntil([] { return LevelProfile::main && LevelProfile::main->level == 2; }, 5));
    EXPECT_NE(Page(), "UnlockBackground");
    EXPECT_EQ(ThemeBGItem::selectedBG, "Sky");
}

}  // namespace
