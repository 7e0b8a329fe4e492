#include "app/Scene.h"

#include "app/LevelScene.h"
#include "app/Pages.h"
#include "app/Startup.h"
#include "app/Subscriptions.h"
#include "app/Trace.h"
#include "board/FieldAssistant.h"
#include "cloud/CloudAssistant.h"
#include "decoration/DecorationAssistant.h"
#include "decoration/DecorationPages.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "platform/services/SandboxAdNetwork.h"
#include "platform/services/SandboxPaymentStore.h"
#include "play_ui/CoinBubble.h"
#include "play_ui/UIEffects.h"
#include "profile/AchievementManager.h"
#include "profile/ProfileAssistant.h"
#include "profile/ServerAssistant.h"
#include "profile/TarselPrefs.h"
#include "rewards/RewardTables.h"
#include "screens/ButtonSound.h"
#include "screens/FrameAssistant.h"
#include "screens/ItemCounter.h"
#include "screens/LocalizationAssistant.h"
#include "screens/NestedScrollManager.h"
#include "screens/Skin.h"
#include "screens/UIAssistant.h"
#include "services/AudioAssistant.h"
#include "services/Consent.h"
#include "services/SoundBankLoader.h"
#include "store/AdsAssistantS.h"
#include "store/CrossAdsAssistant.h"
#include "store/SandboxAdScreen.h"
#include "store/SandboxPurchaseSheet.h"
#include "store/StoreAssistant.h"
#include "store/StorePages.h"
#include "themes/ThemeAssistant.h"
#include "themes/ThemePictures.h"
#include "utils/ContentAssistant.h"
#include "utils/GameContext.h"
#include "utils/ProjectParameters.h"
#include "utils/Utils.h"

namespace {

// The context of every scene built on this engine. One outlives its scene's root, as pages of a
// scene torn down may still look at it: they find its parts gone.
std::vector<std::unique_ptr<GameContext>>& Contexts() {
    static std::vector<std::unique_ptr<GameContext>> contexts;
    return contexts;
}
const bool registered = (Engine::OnReset([] { Contexts().clear(); }), true);

// Ties a context to the scene's root object: when the root goes, so do the parts it points to.
class SceneContext : public Component {
public:
    explicit SceneContext(GameContext& game) : game(game) {}
    GameContext& game;

protected:
    void OnDestroy() override { game = {}; }
};

// Waits for the start-up pages to settle, then opens the asked-for page.
class PageOpener : public Component {
public:
    PageOpener(const GameContext& game, std::string page) : game(game), page(std::move(page)) {}

protected:
    void Start() override { StartRoutine(Open()); }

private:
    // Once the start has settled (the same page for a second, nothing animating), the page opens.
    Routine Open() {
        co_await Pellic::Utils::Utils::WaitFor(
            [this] {
                auto now = game.pages ? game.pages->CurrentPage : std::nullopt;
                bool same = now && now == seen;
                seen = now;
                return same && CPanel::uiAnimation == 0 && StartupSettled(game);
            },
            1);
        // A page of the main screen's strip opens as the main screen turned to that page: its
        // manager wakes only when the main screen first shows.
        if (!game.pages->FindPage(page)) {
            const std::vector<std::string> strip = StripPageNames();
            for (int i = 0; i < static_cast<int>(strip.size()); ++i)
                if (strip[static_cast<size_t>(i)] == page) {
                    game.pages->ShowPage("MainUI");
                    co_await Pellic::Utils::Utils::WaitFor(
                        [] {
                            return CPanel::uiAnimation == 0 && NestedScrollManager::main &&
                                   NestedScrollManager::main->initialize;
                        },
                        0);
                    co_await NextFrame();  // the strip has turned to its first page
                    NestedScrollManager::main->TabClick(i);
                    co_return;
                }
        }
        game.pages->ShowPage(page);
    }
    const GameContext& game;
    std::string page;
    std::optional<std::string> seen;
};

// The player's data: the profile and the lifetime counters, on whichever store TarselPrefs has.
void BuildProfile(GameObject* root, GameContext& game) {
    GameObject* holder = GameObject::Create("ProfileAssistant", root);
    game.profile = holder->AddComponent<ProfileAssistant>(R"({"coins":200,"hint":3,"redo":3,"shuffle":3})");
    holder->AddComponent<Subscriptions>()->connections.push_back(
        game.profile->replaced.Subscribe([] { ItemCounter::RefreshAll(); }));
    // The totals stop at their goals; far beyond what a player reaches.
    constexpr float total = 1'000'000;
    using AM = AchievementManager;
    GameObject::Create("AchievementManager", root)
        ->AddComponent<AM>(AM::Settings{
            .AchievementList =
                {{.Key = AM::PAY_COUNT, .Progression = true, .ProgressGoal = total},
                 {.Key = AM::PLAYER_TOTAL_PLAY_COUNT, .Progression = true, .ProgressGoal = total},
                 {.Key = AM::PLAYER_TOTAL_RV_AD_COUNT, .Progression = true, .ProgressGoal = total},
                 {.Key = AM::PLAYER_TOTAL_INTER_AD_COUNT, .Progression = true, .ProgressGoal = total},
                 {.Key = AM::INSTALLED_COMPLETED}},
            .AutoSave = true});
}

// Music on the first source, effects on the second; the switches are stored preferences. The sounds
// come from the worker threads that make them, in the background of a window's first pages.
void BuildAudio(GameObject* root, bool inBackground, GameContext& game) {
    GameObject* audio = GameObject::Create("AudioAssistant", root);
    audio->AddComponent<AudioSource>();
    audio->AddComponent<AudioSource>();
    game.audio = audio->AddComponent<AudioAssistant>(AudioAssistant::Options{
        .tracks = {},
        .sounds = {},
        .switches = {
            .GetBool = [](const std::string& key,
                          bool fallback) { return TarselPrefs::GetBool(key, fallback); },
            .SetBool = [](const std::string& key, bool value) { TarselPrefs::SetBool(key, value); }}});
    audio->AddComponent<SoundBankLoader>(!inBackground);
}

// The full-screen backgrounds behind the board, one per background theme; the theme assistant
// shows the chosen one when it starts.
void BuildBackgrounds(const GameContext& game) {
    GameObject* canvas = GameObject::Create("Backgrounds");
    canvas->AddComponent<Canvas>()->behindWorld = true;
    canvas->AddComponent<RectTransform>()->Stretch();
    for (const std::string& theme : ThemePictures::BackgroundThemes())
        ThemePictures::BuildBackground(theme, canvas)->SetActive(theme == "Default");
    game.themes->themeSkinParent = canvas;
}

// The pages' sounds, played by the scene's audio: a button's click and the soundtrack a page names.
void WirePageSounds(UIAssistant& pages, const GameContext& game) {
    auto& connections = pages.gameObject->AddComponent<Subscriptions>()->connections;
    connections.push_back(ButtonSound::clicked.Subscribe([] { AudioAssistant::Shot("UIButton"); }));
    connections.push_back(pages.soundtrackAsked.Subscribe([&game](const std::string& track) {
        if (game.audio && game.audio->currentTrack != track) game.audio->PlayMusic(track);
    }));
}

// The layer flying effects live on, over every page, and the coin template they are made from.
void BuildEffects(GameObject* ui) {
    GameObject* layer = GameObject::Create("Effects", ui);
    layer->AddComponent<RectTransform>()->Stretch();
    GameObject* coinCorner = GameObject::Create("CoinTarget", layer);
    coinCorner->AddComponent<RectTransform>()->Anchor({0, 1}, {120, -90}, {80, 80});
    // Over the field's booster bar.
    GameObject* boosterBar = GameObject::Create("BoosterTarget", layer);
    boosterBar->AddComponent<RectTransform>()->Anchor({0.5f, 0}, {0, 160}, {600, 200});
    layer->SetActive(false);  // the targets are set before the effects wake
    auto* effects = layer->AddComponent<UIEffects>();
    effects->targetCoins = coinCorner;
    effects->targetBoosters = boosterBar;
    layer->SetActive(true);
    ContentAssistant::main->cItems.push_back(
        {0,
         Prefab{"CoinBubble",
                [](GameObject* parent) {
                    GameObject* coin = GameObject::Create("CoinBubble", parent);
                    coin->AddComponent<RectTransform>()->Anchor({0, 0}, {0, 0}, {90, 90});
                    auto* picture = coin->AddComponent<Text>();
                    picture->text = Skin::IconCoin();
                    picture->style = FontStyle::Emoji;
                    picture->fontSize = 72;
                    picture->bestFit = false;
                    coin->AddComponent<CoinBubble>();
                    return coin;
                }},
         "effects"});
    ContentAssistant::main->Initialize();
}

// The ad network: the one given, else the desktop's sandbox with its test advertisement page when
// the settings ask for it, else none.
void BuildAds(GameObject* root, const Settings& settings, std::shared_ptr<AdNetwork> network, GameContext& game) {
    if (!network && settings.ads != "off") {
        using Fill = SandboxAdNetwork::Fill;
        Fill fill = settings.ads == "fail"     ? Fill::Fail
                    : settings.ads == "nofill" ? Fill::NoFill
                    : settings.ads == "late"   ? Fill::Late
                                               : Fill::Ok;
        auto sandbox = std::make_shared<SandboxAdNetwork>(SandboxAdNetwork::Options{.fill = fill});
        BuildSandboxAdScreen(sandbox);
        network = sandbox;
    }
    game.ads = GameObject::Create("AdsAssistantS", root)
        ->AddComponent<AdsAssistantS>(AdsAssistantS::Options{
            .network = network,
            .rewardedUnit = settings.rewardedAdUnit,
            .interstitialUnit = settings.interstitialAdUnit,
            // Until the player says yes to the terms and the collection, ads are not personalised;
            // the same answer gates analytics.
            .userConsent = [] { return Consent::Granted(); },
        }, game);
}

// The payment store: the one given, else the desktop's sandbox store with its test purchase sheet.
void BuildStore(GameObject* root, const Settings& settings, std::shared_ptr<PaymentStore> store, GameContext& game) {
    using Result = PaymentStore::Result;
    if (!store) {
        std::optional<Result> answer;
        if (settings.store == "ok") answer = Result::Success;
        if (settings.store == "cancel") answer = Result::Cancelled;
        if (settings.store == "fail") answer = Result::Failed;
        if (settings.store == "defer") answer = Result::Deferred;
        auto sandbox = std::make_shared<SandboxPaymentStore>(SandboxPaymentStore::Options{
            .catalogue = StoreCatalogueText(),
            .currency = settings.currency,
            .answer = answer,
            .stateFile = Application::persistentDataPath() / "sandbox_store.json"});
        BuildSandboxPurchaseSheet(sandbox);
        store = sandbox;
    }
    game.store = GameObject::Create("StoreAssistant", root)
        ->AddComponent<StoreAssistant>(StoreAssistant::Options{
            .store = store, .catalogue = StoreAssistant::ReadCatalogue(StoreCatalogueText())}, game);
}

}  // namespace

const GameContext* SceneContextOf(const GameObject* root) {
    const auto* holder = root ? root->GetComponent<SceneContext>() : nullptr;
    return holder ? &holder->game : nullptr;
}

void ShowPageWhenIdle(const GameContext& game, const std::string& page) {
    GameObject::Create("PageOpener")->AddComponent<PageOpener>(game, page);
}

GameContext& BuildScene(const Settings& settings, const SceneServices& services) {
    Application::safeAreaInset = settings.safeAreaTop;
    GameObject* root = GameObject::Create("Game");
    GameContext& game = root->AddComponent<SceneContext>(*Contexts().emplace_back(std::make_unique<GameContext>()))->game;
    RewardTables::LoadShipped(
        *GameObject::Create("ProjectParameters", root)->AddComponent<ProjectParameters>());
    GameObject::Create("ContentAssistant", root)
        ->AddComponent<ContentAssistant>(std::vector<ContentAssistant::ContentAssistantItem>{});
    BuildProfile(root, game);
    ServerAssistant::Options gateway{.gatewayUrl = settings.gatewayUrl, .apiKey = settings.apiKey};
    GameObject::Create("ServerAssistant", root)->AddComponent<ServerAssistant>(gateway);
    // The cloud save is off until the gateway is set, like the version read.
    if (!settings.cloudUrl.empty())
        game.cloud = GameObject::Create("CloudAssistant", root)
            ->AddComponent<CloudAssistant>(
                CloudClient::Options{.url = settings.cloudUrl, .apiKey = settings.apiKey});
    BuildAudio(root, settings.soundsInBackground, game);

    BuildAds(root, settings, services.ads, game);
    BuildStore(root, settings, services.store, game);
    GameObject::Create("CrossAdsAssistant", root)->AddComponent<CrossAdsAssistant>(game);
    GameObject::Create("FrameAssistant", root)->AddComponent<FrameAssistant>();
    // Before any page is built, so that every label starts in the player's language.
    GameObject::Create("LocalizationAssistant", root)
        ->AddComponent<LocalizationAssistant>(
            LocalizationAssistant::Options{.language_assets = TextRenderer::current().LanguageFonts()});

    GameObject::Create("Main Camera")->AddComponent<Camera>();
    BuildDecorationScene(game);
    BuildLevelScene(game);
    BuildBackgrounds(game);

    GameObject* ui = GameObject::Create("UI");
    ui->AddComponent<Canvas>();
    // The pages stand in a portrait column in the middle of the screen; in a landscape window
    // their backgrounds reach the sides (ScreenWide).
    ui->AddComponent<RectTransform>()->Anchor({0.5f, 0.5f}, {0, 0},
                                              {Canvas::referenceWidth, Canvas::referenceHeight});
    // Every page change writes the profile to the device.
    UIAssistant::onShowPage.push_back([&game](const std::string& page) {
        if (game.profile) game.profile->TryToSaveProfile(page);
    });
    game.pages = ui->AddComponent<UIAssistant>();
    WirePageSounds(*game.pages, game);
    BuildPages(*game.pages, game);
    BuildEffects(ui);
    BuildStartup(root, settings, game);
    TraceScene();
    return game;
}

std::vector<std::string> ScenePageNames() {
    Engine engine;
    const UIAssistant& ui = *BuildScene().pages;
    std::vector<std::string> names;
    for (const UIAssistant::Page& page : ui.pages) names.push_back(page.name);
    return names;
}

std::vector<std::string> ShowablePageNames() {
    std::vector<std::string> names = ScenePageNames();
    for (const std::string& page : StripPageNames()) names.push_back(page);
    return names;
}
