#include "app/Startup.h"

#include "app/SyncAssistant.h"
#include "board/FieldAssistant.h"
#include "board/Level.h"
#include "board/SessionAssistant.h"
#include "decoration/DataAssistantS.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/services/CollectorSink.h"
#include "platform/services/JsonLinesSink.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/SharingService.h"
#include "profile/ProfileLinks.h"
#include "screens/IdleAnimations.h"
#include "screens/PageBook.h"
#include "screens/Skin.h"
#include "screens/UIAssistant.h"
#include "screens/Ui.h"
#include "services/LinkPages.h"
#include "services/NotificationAssistant.h"
#include "services/ServiceAssistant.h"
#include "services/ServicePages.h"
#include "services/TrackingAssistant.h"
#include "store/AdsAssistantS.h"
#include "themes/PixelFont.h"

namespace {

// The loading page's bar follows the start-up.
class StartupProgress : public Component {
public:
    StartupProgress(const GameContext& game, Image* bar) : game(game), bar(bar) {}

protected:
    void OnEnable() override { Follow(); }
    void Update() override { Follow(); }

private:
    void Follow() {
        if (!game.startup || bar->fillAmount == game.startup->LoadingProgress()) return;
        bar->fillAmount = game.startup->LoadingProgress();
        Engine::RequestRedraw();
    }
    const GameContext& game;
    Image* bar;
};

// The three analytics services write to their own files in the data folder; with a collector
// set, the events also go to the server.
TrackingAssistant::Options AnalyticsServices(const Settings& settings) {
    std::filesystem::path folder = Application::persistentDataPath() / "analytics";
    std::shared_ptr<CollectorSink> collector;
    if (!settings.collectUrl.empty())
        collector = std::make_shared<CollectorSink>(
            CollectorSink::Options{.url = settings.collectUrl + "collect",
                                   .apiKey = settings.apiKey,
                                   .queueFile = folder / "collect_queue.jsonl"});
    return {.events = std::make_shared<JsonLinesSink>(folder / "events.jsonl"),
            .attribution = std::make_shared<JsonLinesSink>(folder / "attribution.jsonl"),
            .design = std::make_shared<JsonLinesSink>(folder / "design.jsonl"),
            .collector = collector,
            // Without an ad network nothing is to wait for.
            .adNetworkReady =
                [] {
                    const AdsAssistantS* ads = AdsAssistantS::main;
                    return !ads || !ads->HasNetwork() || ads->IsInitialized();
                },
            .crashReport = CrashReportFile()};
}

void ShowLevelMap() {
    if (ServiceAssistant::main)
        ServiceAssistant::main->LevelMapPopup(ServiceAssistant::EventPopup::EVENT_STARTUP);
}

// Level 1 once its stage is in; without a level 1 to play, the level map instead of a dead end.
Routine PlayFirstLevel() {
    co_await FieldAssistant::main->LoadEpisode(FieldAssistant::GetStage(1), false);
    if (!Level::LoadLevel(1, true)) ShowLevelMap();
}

using namespace Skin::Palette;

// Where the loading page puts things, in canvas pixels from their anchors.
constexpr struct {
    // The name in tiles above the middle, the bar and its line of words under it.
    Vector2 nameAnchor{0.5f, 0.6f};
    float nameTile = 25;
    Vector2 barAnchor{0.5f, 0.4f}, barSize{700, 44};
    float barInset = 6;
    Vector2 statusAt{0, 70}, statusSize{800, 70};
} loadingLayout;

CPanel* BuildLoading(GameObject* root, const GameContext& game) {
    const auto& at = loadingLayout;
    CPanel* panel = Ui::ScreenPanel(root, "Loading");
    GameObject* o = panel->gameObject;
    Ui::Background(o, Color::Hex(0x7FD6F5), Color::Hex(0xB79CFF));
    Ui::LandscapeSides(o);
    // The game's name in tiles of the player's theme, new ones at every showing.
    PixelWord(o, "Title", "QUORLIN", at.nameTile, at.nameAnchor, {0, 0}, game);
    Ui::Label(o, "Status", Ui::Tr("loading"), Skin::bodySize, white, at.barAnchor, at.statusAt, at.statusSize,
              FontStyle::Regular);
    GameObject* track = Ui::Node("Progress", o, at.barAnchor, {0, 0}, at.barSize);
    Ui::AddImage(track, Skin::Rounded(), Color{1, 1, 1, 0.4f});
    GameObject* fill = Ui::Node("Fill", track);
    Ui::Rect(fill).Stretch(at.barInset);
    auto* bar = Ui::AddImage(fill, Skin::Rounded(), gold);
    bar->type = Image::Type::Filled;
    bar->fillAmount = 0;
    bar->gameObject->AddComponent<StartupProgress>(game, bar);
    return panel;
}

// The server asks for a newer version of the game.
CPanel* BuildUpdatePopup(GameObject* root) {
    CPanel* panel = Ui::PopupPanel(root, "Update", {880, 900}, Ui::Tr("update_title"));
    GameObject* window = Ui::WindowOf(panel);
    Text* gift = Ui::Icon(window, "\xF0\x9F\x8E\x81", 120, {0.5f, 1}, {0, -230});
    // The present wiggles now and then while the popup shows.
    gift->gameObject->AddComponent<Animation>()->clips.push_back(
        Clip("wiggle", {ClipTrack::RotationZ(
                           "", {{0, 0}, {0.1f, 8}, {0.2f, -8}, {0.3f, 6}, {0.4f, -4}, {0.5f, 0}, {2, 0}})}));
    gift->gameObject->AddComponent<NoticeAnimation>("wiggle");
    Ui::Label(window, "Message", Ui::Tr("update_message"), Skin::bodySize, ink, {0.5f, 0.5f}, {0, 30},
              {740, 200}, FontStyle::Regular);
    Ui::MakeButton(window, "Update", Ui::Tr("update_button"), {0.5f, 0}, {0, 280}, {520, 150}, [] {
        if (ServiceAssistant::main) ServiceAssistant::main->DownloadUpdate();
    });
    Ui::MakeButton(window, "Later", Ui::Tr("later"), {0.5f, 0}, {0, 110}, {420, 120}, Ui::Back(window),
                   {paperEdge, ink, 48});
    return panel;
}

}  // namespace

void BuildStartup(GameObject* root, const Settings& settings, GameContext& game) {
    FieldAssistant::main->contentBaseUrl = settings.contentUrl;
    GameObject::Create("ServiceAssistant", root)
        ->AddComponent<ServiceAssistant>(ServiceAssistant::Options{
            .links = {.storePage = settings.storeUrl,
                      .shareLink = settings.shareUrl,
                      .socialPage = settings.siteUrl + "dunmoor",
                      .helpDesk = settings.siteUrl + "servicedesk",
                      .privacyPage = settings.siteUrl + "policy/privacy{0}.html",
                      .termsPage = settings.siteUrl + "policy/terms{0}.html",
                      .developerPage = settings.developerUrl},
            .storeTitle = Application::productName,
            .sharing = std::make_shared<DesktopSharingService>(DesktopSharingService::Options{
                .picturesFolder = settings.picturesFolder.empty() ? DesktopSharingService::PicturesFolder()
                                                                  : settings.picturesFolder,
                .copyText =
                    [](const std::string& text) {
                        return Application::setClipboardText && Application::setClipboardText(text);
                    }}),
            .shared = [&game](const SharingService::Outcome& outcome) { ShowShareOutcome(game, outcome); },
            .linkNotOpened = [&game](const std::string& address,
                                     bool copied) { ShowLinkNotOpened(game, address, copied); },
            .syncDone = [&game] { return !game.startup || game.startup->IsSyncDone(); }},
            game);
    game.analytics = GameObject::Create("TrackingAssistant", root)
        ->AddComponent<TrackingAssistant>(AnalyticsServices(settings), game);
    std::shared_ptr<NotificationService> reminders;
    if (settings.desktopNotifications)
        reminders = MakePlatformNotificationService();
    else
        reminders = std::make_shared<ScriptedNotificationService>(NotificationService::Reach::InGameOnly);
    GameObject::Create("NotificationAssistant", root)
        ->AddComponent<NotificationAssistant>(NotificationAssistant::Options{
            .manager = reminders, .phrase = NotificationPhrase, .showInGame = ShowReminderInGame});
    game.startup = GameObject::Create("SyncAssistant", root)->AddComponent<SyncAssistant>(game);

    ProfileLinks::startupReady = [&game] {
        return CPanel::uiAnimation == 0 && game.startup && game.startup->IsVersionCheckDone();
    };
    ProfileLinks::playFirstLevel = [&game] { game.startup->StartRoutine(PlayFirstLevel()); };
    ProfileLinks::startLevelMapPopups = ShowLevelMap;
    ProfileLinks::announcedTermsVersion = [&game] { return game.startup ? game.startup->TermsVersion() : 0; };
    ProfileLinks::gemTotalChanged = [](int gems) {
        if (DataAssistantS* data = DataAssistantS::Instance()) data->GetQuestData().UpdateMatchedQuest(gems);
    };
}

std::filesystem::path CrashReportFile() {
    return Application::persistentDataPath() / "crash_report.txt";
}

bool StartupSettled(const GameContext& game) {
    if (!game.startup || (SessionAssistant::main && SessionAssistant::main->TestMode)) return true;
    return game.startup->LoadingProgress() >= 1 && game.pages->CurrentPage != "Loading";
}

void AddStartupPages(PageBook& book) {
    book.Screen("Loading", [&game = book.game](GameObject* root) { return BuildLoading(root, game); });
    book.Popup("Update", BuildUpdatePopup);
}
