/*
 * Checks how UIAssistant shows, stacks and leaves pages, first with a page table filled in by hand
 * and then with one made by PageBook, which can put off building a panel until it is needed. A
 * page names its panels, and showing it makes those visible and hides the others unless they are
 * frozen or, for a popup, belong to the screen beneath. CPanel::uiAnimation counts the clips in
 * play, and page changes are dropped until it is back at 0. Tests that play a clip therefore run
 * past its end before asking for the next page.
 */
#include <map>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Time.h"
#include "screens/PageBook.h"
#include "screens/UIAssistant.h"

namespace {

// A small scene: one panel per page, plus an overlay panel that no page names.
class PagesTest : public EngineTest {
protected:
    UIAssistant* ui = nullptr;
    // Page names in the order onShowPage reported them, the opening TitleUI included.
    std::vector<std::string> shown;

    void SetUp() override {
        GameObject* root = GameObject::Create("UI");
        ui = root->AddComponent<UIAssistant>();
        for (const char* name : {"TitleUI", "Field", "StoreBooster", "StoreCoin", "YouWin"}) {
            CPanel* panel = MakePanel(name, root);
            // The "-" is the soundtrack and leaves the music as it is; the closing 1 is the time
            // scale while the page shows.
            ui->pages.push_back({name, {panel}, {}, "-", true, 1});
        }
        MakePanel("LoadingSimple", root)->gameObject->SetActive(false);
        // Pause borrows Field's panel, at index 1 in the table, and stops time with a scale of 0.
        // It has to come after the loop that fills that entry.
        ui->pages.push_back({"Pause", {ui->pages[1].panels[0]}, {}, "-", true, 0});
        // Added before the first frame, so that the notice for the opening page is caught too.
        UIAssistant::onShowPage.push_back([this](const std::string& p) { shown.push_back(p); });
        run.RunFrames(1);
    }
    CPanel* MakePanel(const char* name, GameObject* root) {
        GameObject* o = GameObject::Create(name, root);
        auto* anim = o->AddComponent<Animation>();
        // The clip lasts 0.2 seconds, so the tests' runs of 0.3 seconds pass its end. It plays
        // only where a test names it as a panel's show or hide.
        anim->clips.push_back(Clip("pop", {ClipTrack::ScaleXY("", {{0, 0.8f}, {0.2f, 1}})}));
        return o->AddComponent<CPanel>();
    }
    CPanel* Panel(const char* name) { return ui->FindPanel(name); }
};

TEST_F(PagesTest, StartsOnTheTitleAndShowsOnePageAtATime) {
    EXPECT_EQ(ui->CurrentPage, "TitleUI");
    ui->ShowPage("Field");
    EXPECT_TRUE(Panel("Field")->GetVisible());
    EXPECT_FALSE(Panel("TitleUI")->GetVisible());
    EXPECT_EQ(ui->previousPage, "TitleUI");
    EXPECT_EQ(ui->CurrentPageLower(), "field");
    ui->ShowPage("Field");  // already shown: nothing, no second notice
    ui->ShowPage("NoSuchPage");
    // Only two notices: neither the repeated Field nor the unknown name produced one.
    EXPECT_EQ(shown, (std::vector<std::string>{"TitleUI", "Field"}));
    EXPECT_EQ(ui->CurrentPage, "Field");
}

TEST_F(PagesTest, PageChangesWaitForClipsToEnd) {
    Panel("StoreBooster")->show = "pop";
    ui->ShowPage("StoreBooster");
    // The clip is counted within ShowPage itself, before a frame runs, so the very next call
    // already finds the pages locked.
    EXPECT_EQ(CPanel::uiAnimation, 1);
    ui->ShowPage("Field");  // dropped, not queued
    EXPECT_EQ(ui->CurrentPage, "StoreBooster");
    run.RunFor(0.3f);
    EXPECT_EQ(CPanel::uiAnimation, 0);
    EXPECT_FLOAT_EQ(Panel("StoreBooster")->transform().localScale.x, 1);
    ui->ShowPage("Field");
    EXPECT_EQ(ui->CurrentPage, "Field");
}

TEST_F(PagesTest, HideClipKeepsThePanelUntilItEnds) {
    Panel("TitleUI")->hide = "pop";
    ui->ShowPage("Field");
    // Field is already the page, yet the old panel stays visible while its hide clip plays.
    EXPECT_TRUE(Panel("TitleUI")->GetVisible());
    run.RunFor(0.3f);
    EXPECT_FALSE(Panel("TitleUI")->GetVisible());
    // Without a hide clip a panel goes at once and counts for nothing.
    ui->ShowPage("YouWin");
    EXPECT_FALSE(Panel("Field")->GetVisible());
    EXPECT_EQ(CPanel::uiAnimation, 0);
}

TEST_F(PagesTest, AClipCutShortDoesNotLockThePages) {
    Panel("StoreBooster")->show = "pop";
    ui->ShowPage("StoreBooster");
    // Switching the panel off stops the clip before its end. If the count stayed at 1, later page
    // changes would be dropped for good.
    Panel("StoreBooster")->gameObject->SetActive(false);
    EXPECT_EQ(CPanel::uiAnimation, 0);
}

TEST_F(PagesTest, StackAndBackReturnThroughTheHistory) {
    ui->ShowPage("Field");
    ui->StackPage("StoreBooster", true);
    EXPECT_EQ(ui->CurrentPage, "StoreBooster");
    // The history holds the pages to go back to, not the one showing. After StoreCoin it is Field,
    // StoreBooster; going back takes StoreBooster off the end, then Field, and leaves it empty.
    EXPECT_EQ(ui->history, (std::vector<std::string>{"Field"}));
    ui->StackPage("StoreCoin", true);
    EXPECT_EQ(ui->history, (std::vector<std::string>{"Field", "StoreBooster"}));
    ui->ShowPreviousPage();
    EXPECT_EQ(ui->CurrentPage, "StoreBooster");
    ui->ShowPreviousPage();
    EXPECT_EQ(ui->CurrentPage, "Field");
    EXPECT_FALSE(ui->IsExistStackPage());
    ui->ShowPreviousPage();  // empty history: the page before
    EXPECT_EQ(ui->CurrentPage, "StoreBooster");
}

TEST_F(PagesTest, StackingANameAlreadyOnTheHistoryShowsTheTop) {
    ui->ShowPage("Field");
    ui->StackPage("YouWin", false);  // queued for later
    EXPECT_EQ(ui->CurrentPage, "Field");
    // Field is asked for, but the waiting YouWin is what opens, with Field left as the page to go
    // back to.
    ui->StackPage("Field", true);
    EXPECT_EQ(ui->history, (std::vector<std::string>{"Field"}));
    EXPECT_EQ(ui->CurrentPage, "YouWin");
}

TEST_F(PagesTest, FrozenPanelSurvivesUntilReactivated) {
    ui->ShowPage("Field");
    ui->FreezPanel("Field", true);
    ui->ShowPage("YouWin");
    EXPECT_TRUE(Panel("Field")->GetVisible());
    // With the flag cleared, the next page change hides the panel like the others.
    ui->SetPanelRefresh("Field");
    EXPECT_FALSE(Panel("Field")->freez);
    ui->ShowPage("TitleUI");
    EXPECT_FALSE(Panel("Field")->GetVisible());
}

TEST_F(PagesTest, PanelsByNameAndTimeScaleAndSoundtrack) {
    ui->SetPanelVisible("LoadingSimple", true, false);
    EXPECT_TRUE(ui->GetPanelVisible("LoadingSimple"));
    // An unknown name counts as not visible instead of failing.
    EXPECT_FALSE(ui->GetPanelVisible("Nothing"));
    ui->ShowPage("Pause");
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_FALSE(ui->GetPanelVisible("LoadingSimple"));  // not on the page: hidden
    ui->ShowPage("Field");
    EXPECT_EQ(Time::timeScale, 1);

    std::vector<std::string> asked;
    Connection listening = ui->soundtrackAsked.Subscribe([&](const std::string& track) { asked.push_back(track); });
    // The indexes follow the order in which SetUp filled the table.
    ui->pages[0].soundtrack = "map";  // TitleUI
    ui->pages[4].soundtrack = "win";  // YouWin
    ui->ShowPage("TitleUI");
    ui->ShowPage("StoreCoin");  // "-": the music goes on
    ui->ShowPage("YouWin");
    EXPECT_EQ(asked, (std::vector<std::string>{"map", "win"}));
    EXPECT_FALSE(ui->AvailableBanner());
}

}  // namespace

namespace {

class PageBookTest : public EngineTest {};

// The page book with a screen of two pages and a popup built at their first show, among panels
// built at start.
TEST_F(PageBookTest, PanelsAreBuiltOnceAtTheirFirstShowInTheirOwnPlace) {
    GameObject* root = GameObject::Create("UI");
    auto* ui = root->AddComponent<UIAssistant>();
    auto panel = [](GameObject* parent, const std::string& name) {
        GameObject* o = GameObject::Create(name, parent);
        o->SetActive(false);
        return o->AddComponent<CPanel>();
    };
    GameContext game;
    PageBook book(root, game);
    book.Screen("TitleUI", {book.AtStart(panel(root, "Title"))});
    std::map<std::string, int> builds;
    // Makes a builder that counts its own runs. The name is captured by copy because counted's
    // parameter is gone by the time the builder is called; builds and panel outlive it and are
    // held by reference.
    auto counted = [&](const std::string& name) {
        return [&, name](GameObject* parent) {
            ++builds[name];
            return panel(parent, name);
        };
    };
    // One handle given to two screens: both share the panel, and whichever shows first builds it.
    PageBook::Panel map = book.OnFirstShow("Map", counted("Map"));
    book.Screen("MainUI", {map});
    book.Screen("LevelList", {map});
    book.Popup("Offer", counted("Offer"));
    book.Popup("Later", panel(root, "Later"));
    book.Finish(*ui);
    // Created after Finish, so it is the last child. A panel that was simply appended when built
    // would land behind it in the order.
    GameObject::Create("Effects", root);  // over every page
    run.RunFrames(1);

    // A builder's first run adds its entry to the map, so an empty map means that none has run.
    EXPECT_TRUE(builds.empty());
    EXPECT_EQ(root->Find("Map"), nullptr);
    ui->ShowPage("LevelList");
    ASSERT_EQ(builds["Map"], 1);
    CPanel* shown = ui->FindPanel("Map");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->GetVisible());
    EXPECT_FALSE(ui->FindPanel("Title")->GetVisible());
    // A popup leaves the screen under it as it is, built late as it was.
    ui->ShowPage("Offer");
    ASSERT_EQ(builds["Offer"], 1);
    EXPECT_TRUE(ui->FindPanel("Offer")->GetVisible());
    EXPECT_TRUE(shown->GetVisible());
    // MainUI shares Map with LevelList, and Offer opens a second time. These visits must find the
    // panels already built, including after TitleUI has hidden them.
    ui->ShowPage("MainUI");
    ui->ShowPage("Offer");
    ui->ShowPage("TitleUI");
    ui->ShowPage("MainUI");
    EXPECT_EQ(builds, (std::map<std::string, int>{{"Map", 1}, {"Offer", 1}}));
    EXPECT_EQ(ui->FindPanel("Map"), shown);
    EXPECT_TRUE(shown->GetVisible());
    EXPECT_FALSE(ui->FindPanel("Offer")->GetVisible());
    run.RunFrames(1);  // the place holders are gone
    std::vector<std::string> order;
    for (auto& child : root->children()) order.push_back(child->name);
    // Panels built late take the place where the book first named them. Appended instead, the
    // order would be Title, Later, Effects, Map, Offer.
    EXPECT_EQ(order, (std::vector<std::string>{"Title", "Map", "Offer", "Later", "Effects"}));
}

// Looked up by its name before its page shows (the board puts boosters on the field), a panel is
// built then, hidden; its page shows it later without building it again.
TEST_F(PageBookTest, ALookUpBuildsAPanelThatItsPageThenShows) {
    GameObject* root = GameObject::Create("UI");
    auto* ui = root->AddComponent<UIAssistant>();
    GameContext game;
    PageBook book(root, game);
    int builds = 0;
    book.Screen("TitleUI", {book.AtStart(Ui::ScreenPanel(root, "TitleUI"))});
    // A bare builder instead of a handle: the panel belongs to this screen alone and is built at
    // most once.
    book.Screen("Field", [&](GameObject* parent) {
        ++builds;
        return Ui::ScreenPanel(parent, "Field");
    });
    book.Finish(*ui);
    run.RunFrames(1);

    EXPECT_FALSE(ui->GetPanelVisible("Field"));  // asks, builds nothing
    // Hiding a panel that does not exist yet has nothing to do, so it must not build one either.
    ui->SetPanelVisible("Field", false, true);
    EXPECT_EQ(builds, 0);
    // FindPanel has to return a real panel, so this is the call that builds it, without showing it
    // or changing the page.
    CPanel* field = ui->FindPanel("Field");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(builds, 1);
    EXPECT_FALSE(field->GetVisible());
    EXPECT_EQ(ui->CurrentPage, "TitleUI");
    ui->ShowPage("Field");
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(field->GetVisible());
    EXPECT_FALSE(ui->FindPanel("TitleUI")->GetVisible());
}

}  // namespace
