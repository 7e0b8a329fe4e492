// The game in a browser page (the web build's entry point, as app/main.cpp is the desktop's). main() sets the game up and returns; the page then runs one frame
// whenever quorlin_frame is called: at the next animation frame while something moves, after the
// engine's next timer at rest, or at the player's next input. Nothing is asked of the browser
// while nothing moves.
#include <emscripten/emscripten.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

#include "app/AutoPlayer.h"
#include "app/CommandLine.h"
#include "app/Preferences.h"
#include "app/Replay.h"
#include "app/SaveNotices.h"
#include "app/Scene.h"
#include "app/Settings.h"
#include "app/Trace.h"
#include "board/BoxAssistant.h"
#include "board/SessionAssistant.h"
#include "board/Slot.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Language.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/engine/VectorArt.h"
#include "platform/engine/World.h"
#include "platform/web/WebApp.h"
#include "platform/web/WebAudioOutput.h"
#include "platform/web/WebText.h"
#include "play_ui/TutorialPage.h"
#include "profile/ProfileAssistant.h"
#include "profile/TarselPrefs.h"
#include "screens/CPanel.h"
#include "screens/UIAssistant.h"
#include "services/Consent.h"
#include "utils/GameContext.h"

EM_JS(int, web_open_url, (const char* url), { return QuorlinWeb.openUrl(UTF8ToString(url)); });
EM_JS(void, web_note_page, (const char* page), { QuorlinWeb.notePage(UTF8ToString(page)); });
EM_JS(void, web_copy_text, (const char* text), { QuorlinWeb.copyText(UTF8ToString(text)); });
EM_JS(void, web_closed, (), { QuorlinWeb.closed(); });

namespace {

// The data folder the page keeps in IndexedDB (quorlin.js mounts it), and a folder of the page's
// memory for a replay, which plays on a fresh profile and leaves the player's own alone.
constexpr const char* dataFolder = "/data";
constexpr const char* replayFolder = "/replay-data";

struct WebRun {
    Options options;
    Settings settings;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<WebApp> app;
    RunInput input;
    std::optional<InputRouter> router;
    const GameContext* game = nullptr;  // the scene's, once it is built
    bool fixedStep = false;
    bool rested = false;  // the frame before this one rested until now
    bool ended = false;
    double last = 0;       // seconds, the page's clock
    double lastInput = 0;  // the same clock
};
WebRun* run = nullptr;

double Seconds() {
    return emscripten_get_now() / 1000;
}

int Start(int argc, char** argv) {
    ParseResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "quorlin: %s\n", parsed.error.c_str());
        return 2;
    }
    run = new WebRun{.options = parsed.options};
    const Options& options = run->options;
    Resources::SetRoot(QUORLIN_SOURCE_ASSETS);
    // The page puts the site's settings.json (and the key file it names) here when the site has one.
    SettingsResult settings = LoadSettings(options, ProcessEnvironment, "/config");
    if (!settings.error.empty()) {
        std::fprintf(stderr, "quorlin: %s\n", settings.error.c_str());
        return 2;
    }
    run->settings = settings.settings;
    // No worker threads here: the sounds are made before the first page, reminders go through
    // the browser.
    run->settings.soundsInBackground = false;
    run->settings.desktopNotifications = true;

    std::optional<RunStart> start;
    std::string error;
    if (!options.replay.empty()) {
        run->input.tape = InputTape::Read(options.replay, error);
        if (!run->input.tape) {
            std::fprintf(stderr, "quorlin: %s\n", error.c_str());
            return 2;
        }
        start = run->input.tape->start;
        run->input.lastFrame = run->input.tape->LastFrame(options.frames);
    } else if (options.seed) {
        start = SeededRun(*options.seed);
    } else if (!options.record.empty()) {
        start = FreshRun();
    }
    if (!run->input.tape) run->input.lastFrame = options.frames;
    run->engine = std::make_unique<Engine>();
    Application::systemLanguage = SystemLanguageCode();
    Application::platform = "WebGL";
    Application::UseDataDir(run->input.tape ? replayFolder : dataFolder);
    Application::openUrlWith = [](const std::string& url) { return web_open_url(url.c_str()) != 0; };
    Application::setClipboardText = [](const std::string& text) {
        web_copy_text(text.c_str());
        return true;
    };
    if (run->input.tape ? run->input.tape->start.attended : options.consent == std::nullopt)
        Consent::ExpectPlayer(true);
    else
        Consent::FixForRun(options.consent.value_or(false));
    std::string saveNotice;
    if (auto failed = OpenGameStore(saveNotice)) return *failed;
    if (!saveNotice.empty()) AnnounceSaveRecovery(saveNotice);
    if (start) StartRun(*start);
    if (options.trace) TraceRun();

    run->app = std::make_unique<WebApp>();
    if (!options.record.empty()) {
        start->width = run->app->width(), start->height = run->app->height();
        start->attended = !run->input.tape && !options.consent;
        run->input.recorder.emplace();
        if (!run->input.recorder->Open(options.record, *start, error)) {
            std::fprintf(stderr, "quorlin: %s\n", error.c_str());
            return 2;
        }
    }
    TextRenderer::Install(std::make_shared<WebTextRenderer>());
    VectorArt::drawPictures = true;
    WebAudioOutput::Install();
    Application::openUrlsForReal = true;
    run->game = &BuildScene(run->settings);
    if (!options.showPage.empty()) ShowPageWhenIdle(*run->game, options.showPage);
    UIAssistant::onShowPage.push_back([](const std::string& page) { web_note_page(page.c_str()); });
    run->router = run->input.tape ? InputRouter(run->input.tape->start.width, run->input.tape->start.height)
                                  : InputRouter(run->app->width(), run->app->height());
    // A record and a replay step at the fixed rate, so that they take the same input on the same
    // frame every time.
    run->fixedStep = run->input.tape || run->input.recorder;
    run->last = run->lastInput = Seconds();
    return 0;
}

}  // namespace

// One frame. Returns the seconds until the next one is due without input: 0 for the next
// animation frame, infinity to wait for input, below 0 once the run has ended.
extern "C" EMSCRIPTEN_KEEPALIVE double quorlin_frame() {
    if (!run || run->ended) return -1;
    Engine& engine = *run->engine;
    WebApp& app = *run->app;
    // Endless motion plays while the page is seen and the player did something in the last few
    // seconds; then it holds still and the game rests until the next input.
    constexpr double attention = 5;
    std::vector<PlayerInput> live = app.TakeInputs();
    const double now = Seconds();
    if (!live.empty()) run->lastInput = now;
    Engine::SetAttended(run->fixedStep || (!app.hidden() && now - run->lastInput < attention));
    for (const PlayerInput& in : run->input.ForFrame(Time::frameCount, std::move(live))) {
        run->router->Apply(in, engine);
        if (in.kind == PlayerInput::Kind::Resize) app.FitScreen();
    }
    const double real = now - run->last;
    run->last = now;
    // After a rest the clocks catch up, but the frame itself is one step long: a tween that input
    // starts now begins at its start.
    const float delta = run->fixedStep ? 1.0f / 60
                        : run->rested  ? static_cast<float>(std::min(real, 1.0 / 60))
                                       : static_cast<float>(std::min(real, 0.25));
    if (!run->fixedStep && run->rested) Time::Skip(real - delta);
    engine.Update(delta);
    const bool draw = Engine::TakeRedrawRequest() || run->fixedStep;
    if (run->fixedStep) app.Repaint();
    const bool drawn = draw && !app.hidden() && app.Draw(BuildDrawList());
    engine.EndFrame();
    if (run->input.Ended(Time::frameCount) || Application::quitRequested) {
        run->ended = true;
        if (run->input.recorder) run->input.recorder->End(Time::frameCount);
        std::printf("{\"frame\":%d,\"end\":true}\n", Time::frameCount);
        std::fflush(stdout);
        if (Application::quitRequested) web_closed();
        return -1;
    }
    const bool moving = drawn || Engine::redrawPending() || engine.SecondsUntilNextFrame() == 0;
    double rest = moving || run->fixedStep ? 0 : engine.SecondsUntilNextFrame();
    if (app.hidden()) rest = std::max(rest, 1.0);  // hidden, it looks in at most once a second
    run->rested = rest > 0;
    return rest;
}

// The player's input, from the page's event handlers: kinds as PlayerInput::Kind.
extern "C" EMSCRIPTEN_KEEPALIVE void quorlin_input(int kind, int x, int y, int amount) {
    if (run && run->app) run->app->Add({static_cast<PlayerInput::Kind>(kind), x, y, amount});
}

namespace {

// The centre of a shown, usable button ("YouWin/Window/Next"), on the canvas.
std::optional<Vector2> ButtonPoint(const std::string& path) {
    GameObject* o = GameObject::FindInScene(path.substr(0, path.find('/')));
    if (o && path.find('/') != std::string::npos) o = o->Find(path.substr(path.find('/') + 1));
    Button* button = o ? o->GetComponent<Button>() : nullptr;
    auto* rect = o ? o->GetComponent<RectTransform>() : nullptr;
    if (!button || !rect || !o->activeInHierarchy() || !button->interactable) return std::nullopt;
    return rect->CanvasRect().center();
}

// On the board, where the built-in player would tap next: the tutorial's hand or next button,
// else the free tile it chooses; none while the board moves.
std::optional<Vector2> BoardPoint() {
    if (!SessionAssistant::main || !SessionAssistant::main->isPlaying || !Slot::busyList.empty() ||
        CPanel::uiAnimation != 0)
        return std::nullopt;
    CPanel* lessons = run->game->pages && run->game->pages->CurrentPage == "Tutorial"
                          ? run->game->pages->FindPanel("Tutorial")
                          : nullptr;
    if (lessons) {
        for (TutorialPage* step : lessons->gameObject->GetComponentsInChildren<TutorialPage>()) {
            if (step->bntNext && step->bntNext->gameObject->activeInHierarchy())
                return step->bntNext->GetComponent<RectTransform>()->CanvasRect().center();
            if (step->objHand && step->objHand->activeInHierarchy())
                return step->objHand->GetComponent<RectTransform>()->CanvasRect().center();
        }
    }
    Slot* tile = AutoPlayer::ChooseTile();
    if (!tile) return std::nullopt;
    return Camera::main->WorldToScreenPoint(tile->transform().position());
}
}  // namespace

// For the browser tests, which tap as a player would: where to tap for "board" (the next tile) or
// a button's path, in CSS pixels of the page written to xy; false when there is nothing to tap.
extern "C" EMSCRIPTEN_KEEPALIVE int quorlin_test_point(const char* what, float* xy) {
    if (!run || !run->router) return 0;
    const std::string target = what;
    const std::optional<Vector2> point = target == "board" ? BoardPoint() : ButtonPoint(target);
    if (!point) return 0;
    const Vector2 page = run->router->ToWindow(*point);
    xy[0] = page.x, xy[1] = page.y;
    return 1;
}

// For the browser tests: ends the run being recorded, so that its record is whole.
extern "C" EMSCRIPTEN_KEEPALIVE void quorlin_test_end_record() {
    if (!run || run->ended || !run->input.recorder) return;
    run->ended = true;
    run->input.recorder->End(Time::frameCount);
}

// For benchmarks: the next frame draws the whole scene, changed or not.
extern "C" EMSCRIPTEN_KEEPALIVE void quorlin_repaint() {
    if (!run || !run->app) return;
    run->app->Repaint();
    Engine::RequestRedraw();
}

// For the browser tests: the level the player's profile plays next.
extern "C" EMSCRIPTEN_KEEPALIVE int quorlin_test_level() {
    return TarselPrefs::GetInt(ProfileAssistant::keyCurrentLevel, 0);
}

int main(int argc, char** argv) {
    const int code = Start(argc, argv);
    if (code != 0) {
        std::fflush(stderr);
        return code;
    }
    return 0;
}
