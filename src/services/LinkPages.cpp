/*
 * Builds the popups for rating, the fan page, the achievements, the outcome of a share and an
 * address no browser opened, and fills the settings page's grid of link buttons. AddLinkPages
 * hands the book builder functions for the first three, but builds "Shared" and "LinkNotOpened"
 * itself, because ShowShareOutcome and ShowLinkNotOpened write into their texts before stacking
 * the page. Those texts are kept in file-level pointers, which are null before AddLinkPages runs
 * and again after an engine reset. Actions made by Call look the services up at the click and do
 * nothing when there are none.
 */
#include "services/LinkPages.h"

#include "platform/engine/Engine.h"
#include "profile/AchievementManager.h"
#include "screens/PageBook.h"
#include "screens/Skin.h"
#include "screens/UIAssistant.h"
#include "screens/Ui.h"
#include "services/ServiceAssistant.h"

namespace {

using namespace Skin::Palette;

// Read anew at each use and not kept, as the services may be absent or replaced; callers have to
// expect null.
ServiceAssistant* Services() {
    return ServiceAssistant::main;
}

// Runs an action of the services, when there are services.
template <typename Action>
std::function<void()> Call(Action action) {
    // The closure holds only the pointer to the member function, so a button can be built before
    // the services exist. The action must be callable without arguments.
    return [action] {
        if (ServiceAssistant* services = Services()) (services->*action)();
    };
}

// --- The rating prompt ------------------------------------------------------------------------

CPanel* BuildRateIt(GameObject* root) {
    CPanel* panel = Ui::PopupPanel(root, "RateIt", {900, 1060}, Ui::Tr("rateit_title"));
    GameObject* window = Ui::WindowOf(panel);
    // The five stars form a low arch: x runs from -240 to 240 in steps of 120, and y is -10 for
    // the outer two, 4 for the next and 16 for the middle one.
    GameObject* stars = Ui::Node("Stars", window, {0.5f, 1}, {0, -250}, {700, 120});
    for (int i = 0; i < 5; ++i)
        Ui::Icon(stars, "⭐", 88, {0.5f, 0.5f}, {(i - 2) * 120.f, i == 2 ? 16.f : (i % 4 == 0 ? -10.f : 4.f)});
    Ui::Label(window, "Message", Ui::Tr("rateit_message"), Skin::bodySize, ink, {0.5f, 0.5f}, {0, 80},
              {760, 170}, FontStyle::Regular);
    Ui::MakeButton(window, "Rate", Ui::Tr("rateit_rate"), {0.5f, 0}, {0, 330}, {560, 150},
                   Call(&ServiceAssistant::RateIt));
    Ui::MakeButton(window, "Later", Ui::Tr("later"), {0.5f, 0}, {-150, 150}, {280, 120},
                   Call(&ServiceAssistant::RateLater), {paperEdge, ink, 44});
    Ui::MakeButton(window, "NoThanks", Ui::Tr("rateit_nothanks"), {0.5f, 0}, {150, 150}, {280, 120},
                   Call(&ServiceAssistant::RateNoThanks), {paperEdge, inkSoft, 40});
    // Closing only goes back: unlike "Later", it tells the services nothing.
    Ui::IconButton(window, "Close", Skin::IconClose(), {1, 1}, {-40, -40}, 110, Ui::Back(window));
    // Each answer also closes the prompt; the answer is recorded before the page changes.
    for (const char* name : {"Rate", "Later", "NoThanks"})
        window->Find(name)->GetComponent<Button>()->AddListener(Ui::Back(window));
    return panel;
}

// --- The social page -------------------------------------------------------------------------

// Asked from the settings page's "Community": the page, or an answer that holds the asking back.
CPanel* BuildVisitFanpage(GameObject* root) {
    CPanel* panel = Ui::PopupPanel(root, "VisitFanpage", {900, 980}, Ui::Tr("fanpage_title"));
    GameObject* window = Ui::WindowOf(panel);
    Ui::Icon(window, "💬", 120, {0.5f, 1}, {0, -250});
    Ui::Label(window, "Message", Ui::Tr("fanpage_message"), Skin::bodySize, ink, {0.5f, 0.5f}, {0, 50},
              {760, 170}, FontStyle::Regular);
    Ui::MakeButton(window, "Visit", Ui::Tr("fanpage_visit"), {0.5f, 0}, {0, 310}, {560, 150},
                   Call(&ServiceAssistant::VisitFanpage));
    Ui::MakeButton(window, "Later", Ui::Tr("later"), {0.5f, 0}, {-150, 130}, {280, 120},
                   Call(&ServiceAssistant::VisitLater), {paperEdge, ink, 44});
    // The phrase is shared with the rating prompt, so a change to its wording shows in both
    // popups.
    Ui::MakeButton(window, "NoThanks", Ui::Tr("rateit_nothanks"), {0.5f, 0}, {150, 130}, {280, 120},
                   Call(&ServiceAssistant::VisitNoThanks), {paperEdge, inkSoft, 40});
    Ui::IconButton(window, "Close", Skin::IconClose(), {1, 1}, {-40, -40}, 110, Ui::Back(window));
    // The buttons are found by the names given to MakeButton above, so a rename has to be made
    // here too. Back is added as the second listener, behind the service's action.
    for (const char* name : {"Visit", "Later", "NoThanks"})
        window->Find(name)->GetComponent<Button>()->AddListener(Ui::Back(window));
    return panel;
}

// --- The achievements -------------------------------------------------------------------------

struct Counter {
    // The name under which AchievementManager keeps this count; OnEnable asks for the progress by
    // it.
    const char* key;
    const char* icon;
    const char* phrase;
};
// The order sets the order of the rows and ties values[i] to counters[i] in AchievementList, so
// BuildAchievements must add one value for each entry, in the same sequence.
constexpr Counter counters[] = {
    {AchievementManager::PLAYER_TOTAL_PLAY_COUNT, "🎯", "achievements_played"},
    {AchievementManager::PLAYER_TOTAL_RV_AD_COUNT, "🎬", "achievements_videos"},
    {AchievementManager::PLAYER_TOTAL_INTER_AD_COUNT, "📺", "achievements_breaks"},
    {AchievementManager::PAY_COUNT, "🛍️", "achievements_purchases"},
};

// Fills the values in each time the page shows.
class AchievementList : public Component {
public:
    std::vector<Text*> values;  // one per counter, in order
    // The text of the last row, the day of installation; it must be set before the list is first
    // enabled.
    Text* since = nullptr;

protected:
    // Reads everything afresh at each showing, so counts that changed while the popup was hidden
    // are right when it opens. Without a manager the counts read 0 and the day stays a dash.
    void OnEnable() override {
        const AchievementManager* manager = AchievementManager::instance;
        for (size_t i = 0; i < values.size(); ++i)
            values[i]->text = std::to_string(
                manager ? static_cast<long long>(manager->GetAchieveProgress(counters[i].key)) : 0);
        std::string day = "—";
        // The day is the first ten characters of the completion time's text. It is read only once
        // the installation counts as achieved; until then the dash stays.
        if (manager && manager->GetAchieved(AchievementManager::INSTALLED_COMPLETED))
            day = manager->GetAchievementCompleteTime(AchievementManager::INSTALLED_COMPLETED)
                      .ToString()
                      .substr(0, 10);
        since->text = day;
        Engine::RequestRedraw();
    }
};

// A row named after its phrase key.
void Row(GameObject* list, int index, const char* icon, const char* phrase, Text** value) {
    // Rows are 130 apart and 120 high. Index 4, the last one used, is centred at -590 and ends at
    // -650, just inside the list's height of 660; one more row would need a taller list and
    // window.
    GameObject* row = Ui::Node(phrase, list, {0.5f, 1}, {0, -70.f - index * 130.f}, {780, 120});
    // The row's backing is decoration and takes no taps.
    Ui::AddImage(row, Skin::Rounded(), paperEdge.WithAlpha(0.45f))->raycastTarget = false;
    Ui::Icon(row, icon, 64, {0, 0.5f}, {70, 0});
    Ui::Label(row, "Label", Ui::Tr(phrase), Skin::bodySize, ink, {0, 0.5f}, {340, 0}, {420, 80},
              FontStyle::Regular)
        ->alignment = TextAnchor::MiddleLeft;
    *value = Ui::Label(row, "Value", "0", Skin::bodySize, ink, {1, 0.5f}, {-130, 0}, {220, 80});
    (*value)->alignment = TextAnchor::MiddleRight;
}

CPanel* BuildAchievements(GameObject* root) {
    CPanel* panel = Ui::PopupPanel(root, "Achievements", {900, 1180}, Ui::Tr("achievements_title"));
    GameObject* window = Ui::WindowOf(panel);
    // The height of 660 holds five rows: the four counters and the day of installation.
    GameObject* list = Ui::Node("Counters", window, {0.5f, 1}, {0, -520}, {780, 660});
    list->SetActive(false);  // the values are in place before the list first shows
    auto* filler = list->AddComponent<AchievementList>();
    int index = 0;
    for (const Counter& counter : counters) {
        // Row writes the text it made through this pointer, and the loop stores it at the position
        // of its counter.
        Text* value = nullptr;
        Row(list, index++, counter.icon, counter.phrase, &value);
        filler->values.push_back(value);
    }
    // After the loop index equals the number of counters, so this row comes right below them. Its
    // text goes straight into the filler's since.
    Row(list, index, "📅", "achievements_since", &filler->since);
    // The popup's own object is still inactive, so OnEnable waits until a page shows the panel; by
    // then values and since are complete.
    list->SetActive(true);
    Ui::MakeButton(window, "Ok", Ui::Tr("ok"), {0.5f, 0}, {0, 120}, {420, 140}, Ui::Back(window));
    Ui::IconButton(window, "Close", Skin::IconClose(), {1, 1}, {-40, -40}, 110, Ui::Back(window));
    return panel;
}

// --- Where a share went -----------------------------------------------------------------------

// What became of the picture, and of the link.
Text* sharePicture = nullptr;
// Set together with sharePicture in AddShared and cleared together with it, so ShowShareOutcome
// tests only one of the two.
Text* shareLink = nullptr;
// The comma expression registers the reset handler while the globals are initialised and then
// yields true; the bool exists only to make that happen. Clearing the pointers keeps
// ShowShareOutcome from writing into texts of an interface that a reset has ended.
const bool registered = (Engine::OnReset([] { sharePicture = shareLink = nullptr; }), true);

// Built at start: the share's outcome is written into it before it shows.
void AddShared(PageBook& book) {
    CPanel* panel = Ui::PopupPanel(book.root, "Shared", {920, 940}, Ui::Tr("shared_title"));
    GameObject* window = Ui::WindowOf(panel);
    Ui::Icon(window, "📤", 110, {0.5f, 1}, {0, -220});
    // Its line hides for a share of the link alone.
    sharePicture = Ui::Label(window, "Picture", "", Skin::smallSize, ink, {0.5f, 0.5f}, {0, 60}, {800, 150},
                             FontStyle::Regular);
    // The y of -90 is the place below the picture's line; ShowShareOutcome moves the text when
    // that line is hidden.
    shareLink = Ui::Label(window, "Link", "", Skin::smallSize, ink, {0.5f, 0.5f}, {0, -90}, {800, 130},
                          FontStyle::Regular);
    Ui::MakeButton(window, "Ok", Ui::Tr("ok"), {0.5f, 0}, {0, 110}, {420, 140}, Ui::Back(window));
    // The finished panel is handed over here, not a builder. The name is the one ShowShareOutcome
    // stacks.
    book.Popup("Shared", panel);
}

// --- A page no browser opened ------------------------------------------------------------------

Text* notOpenedMessage = nullptr;
Text* notOpenedAddress = nullptr;
// The same arrangement as for the share's texts: registered at start-up, it empties both pointers
// at each reset.
const bool registeredNotOpened = (Engine::OnReset([] { notOpenedMessage = notOpenedAddress = nullptr; }), true);

// Built at once like "Shared", because ShowLinkNotOpened needs both texts before the page has ever
// been shown.
void AddLinkNotOpened(PageBook& book) {
    CPanel* panel = Ui::PopupPanel(book.root, "LinkNotOpened", {920, 900}, Ui::Tr("link_not_opened_title"));
    GameObject* window = Ui::WindowOf(panel);
    Ui::Icon(window, "🔗", 110, {0.5f, 1}, {0, -220});
    notOpenedMessage = Ui::Label(window, "Message", "", Skin::bodySize, ink, {0.5f, 0.5f}, {0, 50},
                                 {800, 170}, FontStyle::Regular);
    notOpenedAddress = Ui::Label(window, "Address", "", Skin::smallSize, inkSoft, {0.5f, 0.5f}, {0, -100},
                                 {800, 110}, FontStyle::Regular);
    Ui::MakeButton(window, "Ok", Ui::Tr("ok"), {0.5f, 0}, {0, 110}, {420, 140}, Ui::Back(window));
    Ui::IconButton(window, "Close", Skin::IconClose(), {1, 1}, {-40, -40}, 110, Ui::Back(window));
    book.Popup("LinkNotOpened", panel);
}

// --- The settings page's buttons --------------------------------------------------------------

struct LinkButton {
    const char* name;
    const char* icon;
    const char* phrase;
    std::function<void()> action;
};

}  // namespace

// Must run before a share or a failed link can be reported: until the two popups are built,
// ShowShareOutcome and ShowLinkNotOpened return without showing anything. The names given here are
// those the pages are later stacked by.
void AddLinkPages(PageBook& book) {
    book.Popup("RateIt", BuildRateIt);
    book.Popup("VisitFanpage", BuildVisitFanpage);
    book.Popup("Achievements", BuildAchievements);
    AddShared(book);
    AddLinkNotOpened(book);
    book.NoticePopup("Leaderboard", Ui::Tr("leaderboard_title"), Ui::Tr("leaderboard_message"));
}

void ShowShareOutcome(const GameContext& game, const SharingService::Outcome& outcome) {
    // Nothing is shown before AddShared has run, after a reset, or in a game without pages.
    if (!sharePicture || !game.pages) return;
    sharePicture->gameObject->SetActive(outcome.withPicture);
    // With the picture's line hidden, the link moves up from -90 to 20 to close the gap. Both
    // cases are set each time, since the same panel serves every share.
    Ui::Rect(shareLink->gameObject).anchoredPosition.y = outcome.withPicture ? -90 : 20;
    Ui::SetCaption(sharePicture, outcome.picture.empty()
                                     ? Ui::Tr("share_picture_failed")
                                     : Ui::Tr("share_picture_saved", {outcome.picture.string()}));
    // When the link could not be copied, the phrase is given the link itself as its argument.
    Ui::SetCaption(shareLink, outcome.textCopied ? Ui::Tr("share_link_copied")
                                                 : Ui::Tr("share_link_failed", {Services()->GetOneLink()}));
    // Stacked last, so the popup opens with its words and layout already in place.
    game.pages->StackPage("Shared", true);
}

void ShowLinkNotOpened(const GameContext& game, const std::string& address, bool copied) {
    if (!notOpenedMessage || !game.pages) return;
    Ui::SetCaption(notOpenedMessage, Ui::Tr(copied ? "link_not_opened_copied" : "link_not_opened_type_it"));
    // Written directly, as an address is no phrase. This text was made with a fixed caption, so it
    // has no LocalizedText that could overwrite it.
    notOpenedAddress->text = address;
    game.pages->StackPage("LinkNotOpened", true);
}

// Places the card with its upper edge at top and returns the y of its lower edge, where the caller
// can go on. With top = -200 the card is centred at -365 and the result is -530.
float FillLinkButtons(GameObject* page, float top, const GameContext& game) {
    const LinkButton buttons[] = {
        {"Rate", "⭐", "link_rate", Call(&ServiceAssistant::RateIt)},
        {"Share", "📤", "link_share",
         [] {
             if (Services()) Services()->OnSharing(true, nullptr);
         }},
        {"ShareLink", "🔗", "link_share_link", Call(&ServiceAssistant::SharingJust)},
        {"Achievements", "🏆", "link_achievements", Call(&ServiceAssistant::ShowAchivements)},
        {"Leaderboard", "🥇", "link_leaderboard",
         [&game] {
             // game is captured by reference here and in "Community", so the context must outlive
             // the page's buttons. Without services not even the notice is stacked.
             if (!Services() || !game.pages) return;
             Services()->ShowLeaderBoard();
             game.pages->StackPage("Leaderboard", true);
         }},
        {"Community", "💬", "link_community",
         [&game] {
             // Needs only the pages: the popup opens even without services, and its own buttons
             // look for them when clicked.
             if (game.pages) game.pages->StackPage("VisitFanpage", true);
         }},
        {"Help", "🛟", "link_help", Call(&ServiceAssistant::HelpShiftSupport)},
        {"MoreGames", "🎮", "link_more_games", Call(&ServiceAssistant::OpenDeveloperGames)},
        {"Privacy", "🔒", "link_privacy", Call(&ServiceAssistant::OpenPrivacyURL)},
        {"Terms", "📄", "link_terms", Call(&ServiceAssistant::OpenTermsURL)},
    };
    // Ten buttons fill two rows of five. The second row is centred at -236 and ends at -302,
    // within the card's 330; an eleventh button would start a third row at -374, below the card.
    constexpr int columns = 5;
    constexpr float cellWidth = 180;
    constexpr float height = 330;
    GameObject* card = Ui::Node("Links", page, {0.5f, 1}, {0, top - height / 2}, {920, height});
    Ui::AddImage(card, Skin::Panel());
    int index = 0;
    for (const LinkButton& link : buttons) {
        // Cells fill row by row, with x measured from the card's middle. Index 7 gives column 2,
        // row 1, and so x = 0, y = -236; columns 0 and 4 lie at -360 and 360.
        int column = index % columns, row = index / columns;
        ++index;
        GameObject* cell =
            Ui::Node(link.name, card, {0.5f, 1},
                     {(column - (columns - 1) / 2.f) * cellWidth, -98.f - row * 138.f}, {cellWidth - 4, 132});
        // The action is copied into the button, so it outlives the local array.
        Button* button = Ui::IconButton(cell, "Button", link.icon, {0.5f, 1}, {0, -42}, 82, link.action);
        // Tints the round face, which IconButton makes almost opaque white.
        button->GetComponent<Image>()->color = Color::Hex(0xE4F1FF);
        Ui::Label(cell, "Label", Ui::Tr(link.phrase), Skin::smallSize - 6, ink, {0.5f, 0}, {0, 10},
                  {cellWidth - 4, 46}, FontStyle::Regular);
    }
    return top - height;
}
