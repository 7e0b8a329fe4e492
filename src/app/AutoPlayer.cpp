#include "app/AutoPlayer.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/Startup.h"
#include "board/BoxAssistant.h"
#include "board/LevelProfile.h"
#include "board/SessionAssistant.h"
#include "board/Slot.h"
#include "platform/engine/Button.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/World.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/services/Http.h"
#include "play_ui/BoosterButton.h"
#include "play_ui/TutorialPage.h"
#include "play_ui/TutorialPageTab.h"
#include "profile/ProfileAssistant.h"
#include "profile/TarselPrefs.h"
#include "screens/CPanel.h"
#include "screens/UIAssistant.h"
#include "utils/GameContext.h"

namespace {
bool Calm() {
    return CPanel::uiAnimation == 0;
}
}  // namespace

std::string AutoPlayer::Page() const {
    return game.pages ? game.pages->CurrentPage.value_or("") : "";
}

bool AutoPlayer::OnBoard() const {
    return Page() == "Field" || Page() == "Tutorial";
}

std::string AutoPlayer::Outcome::Json() const {
    char line[256];
    std::snprintf(line, sizeof line,
                  "{\"level\":%d,\"result\":\"%s\",\"taps\":%d,\"frames\":%d,\"tiles_left\":%d,\"stars\":%d,"
                  "\"revives\":%d}",
                  level, won ? "win" : "lose", taps, frames, tilesLeft, stars, revives);
    return line;
}

bool AutoPlayer::Going(int maxFrames) const {
    return frames < maxFrames && !Ended() && TarselPrefs::saveProblem().empty();
}

bool AutoPlayer::Paced() const {
    return lastAction < 0 || Time::frameCount - lastAction >= static_cast<int>(paceSeconds * 60);
}

void AutoPlayer::Tap(Vector2 canvas) {
    lastAction = Time::frameCount;
    if (tapAsInput)
        tapAsInput(canvas);
    else
        EventSystem::Tap(canvas);
}

void AutoPlayer::Click(Button* button) {
    if (tapAsInput) return Tap(button->GetComponent<RectTransform>()->CanvasRect().center());
    lastAction = Time::frameCount;
    button->Click();
}

void AutoPlayer::Step() {
    runner.RunFrames(1);
    ++frames;
}

bool AutoPlayer::Press(const std::string& path) {
    GameObject* o = GameObject::FindInScene(path.substr(0, path.find('/')));
    if (o && path.find('/') != std::string::npos) o = o->Find(path.substr(path.find('/') + 1));
    Button* button = o ? o->GetComponent<Button>() : nullptr;
    if (!button || !o->activeInHierarchy() || !button->interactable) return false;
    Click(button);
    return true;
}

Slot* AutoPlayer::ChooseTile() {
    const SessionAssistant& session = *SessionAssistant::main;
    const BoxAssistant& box = *BoxAssistant::main;
    Slot* best = nullptr;
    int bestInTray = -1, bestFreed = -1;
    for (auto& [place, tile] : Slot::all) {
        if (tile->status != Slot::Status::Idle || !tile->activate) continue;
        int inTray = box.GetColorCount(tile->color_id);
        int freed = 0;
        for (Slot* below : session.CoveredBy(*tile))
            if (session.IsCovered(*below) && !session.IsCovered(*below, tile)) ++freed;
        if (inTray > bestInTray || (inTray == bestInTray && freed > bestFreed)) {
            best = tile;
            bestInTray = inTray;
            bestFreed = freed;
        }
    }
    return best;
}

bool AutoPlayer::UseBooster() {
    SessionAssistant& session = *SessionAssistant::main;
    BoxAssistant& box = *BoxAssistant::main;
    UserProfile& profile = game.profile->local_profile;
    if (profile["hint"] > 0 && !box.IsDifferentAll() && !box.IsEmpty())
        return session.BoosterHint(false), true;
    if (profile["redo"] > 0 && !box.IsEmpty()) return session.BoosterReDo(false), true;
    if (profile["shuffle"] > 0) return session.BoosterShuffle(false), true;
    return false;
}

bool AutoPlayer::FollowTutorial() {
    CPanel* lessons = Page() == "Tutorial" ? game.pages->FindPanel("Tutorial") : nullptr;
    if (!lessons) return false;
    for (TutorialPage* step : lessons->gameObject->GetComponentsInChildren<TutorialPage>()) {
        if (step->bntNext && step->bntNext->gameObject->activeInHierarchy()) {
            Click(step->bntNext);
            return true;
        }
        if (step->objHand && step->objHand->activeInHierarchy()) {
            Tap(step->objHand->GetComponent<RectTransform>()->CanvasRect().center());
            return true;
        }
        for (BoosterButton* booster : step->gameObject->GetComponentsInChildren<BoosterButton>())
            if (booster->bnt && booster->bnt->interactable) {
                Click(booster->bnt);
                return true;
            }
    }
    return false;
}

AutoPlayer::Outcome AutoPlayer::PlayLevel(int maxFrames) {
    frames = 0;
    Outcome outcome;
    SessionAssistant& session = *SessionAssistant::main;
    // The start builds the board over a few frames; play begins once it has appeared.
    while (Going(maxFrames) && !(session.isPlaying && !Slot::all.empty() && Slot::busyList.empty())) Step();
    outcome.level = LevelProfile::main ? LevelProfile::main->level : 0;
    int idle = 0;
    while (Going(maxFrames)) {
        std::string page = Page();
        if (page == "YouWin") {
            outcome.won = true;
            break;
        }
        if (!Paced()) {
            Step();
            continue;
        }
        if (page == "YouLose" && Calm()) {
            const bool coinsEnough =
                game.profile->local_profile["coins"] >= session.RevivePrice();
            if (outcome.revives == 0 &&
                (Press("YouLose/Window/ReviveVideo") || (coinsEnough && Press("YouLose/Window/ReviveCoins")))) {
                ++outcome.revives;
                while (Going(maxFrames) && !(session.isPlaying && session.CanIWait() && OnBoard())) Step();
                continue;
            }
            break;
        }
        if (OnBoard() && session.CanIWait() && session.iteraction && !BoxAssistant::main->IsMax()) {
            if (FollowTutorial()) {
                idle = 0;
                Step();
                continue;
            }
            Slot* tile = ChooseTile();
            bool stuck = !tile || (BoxAssistant::main->GetSlotCount() >= BoxAssistant::MAX_BOX_SIZE - 1 &&
                                   BoxAssistant::main->GetColorCount(tile->color_id) == 0);
            if (stuck && useBoosters && UseBooster()) {
                idle = 0;
            } else if (tile) {
                idle = 0;
                int before = BoxAssistant::main->GetSlotCount();
                Tap(Camera::main->WorldToScreenPoint(tile->transform().position()));
                if (BoxAssistant::main->GetSlotCount() > before) ++outcome.taps;
            } else if (++idle > 600) {
                break;  // ten seconds with nothing to do: the tiles left cannot be played
            }
        }
        Step();
    }
    outcome.frames = frames;
    outcome.tilesLeft = static_cast<int>(Slot::all.size());
    outcome.stars = outcome.won ? session.stars : 0;
    return outcome;
}

bool AutoPlayer::StartNextLevel(int maxFrames) {
    frames = 0;
    SessionAssistant& session = *SessionAssistant::main;
    // The start-up's network time-outs run in wall time, and headless frames are far quicker: its
    // frames count against a budget of wall time, not of frames, and pace themselves while a
    // request is out.
    using Clock = std::chrono::steady_clock;
    const auto startupGivesUp =
        Clock::now() + std::chrono::duration<double>(maxFrames * HeadlessRunner::FrameStep);
    while (Going(maxFrames)) {
        // The start-up may be opening a level by itself (the very first run): let it.
        if (!StartupSettled(game)) {
            if (Clock::now() > startupGivesUp) return false;
            runner.RunFrames(1);
            if (Http::client().Busy()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        if (session.isPlaying && OnBoard()) return true;
        if (Calm() && Paced()) {
            std::string page = Page();
            bool pressed = false;
            if (page == "TitleUI") pressed = Press("TitleUI/Play");
            if (page == "MainUI" || page == "LevelList") pressed = Press("Home/PlayButton/Play");
            // A booster explained over the level-start popup is read first.
            if (page == "LevelStart" && game.pages->GetPanelVisible("Tutorial_Outer")) {
                Press("Tutorial_Outer/Window/Hints/" + TutorialPageOuterTab::currentTutorial + "/Hint/Ok");
                Step();
                continue;
            }
            if (page == "LevelStart") pressed = Press("LevelStart/Window/Play");
            if (page == "YouWin") pressed = Press("YouWin/Window/Next");
            if (page == "YouLose") pressed = Press("YouLose/Window/Leave");
            // A background unlocked at the new level comes before it; using it goes on.
            if (page == "UnlockBackground") pressed = Press("UnlockBackground/Window/Apply");
            // The rating prompt asks once the early levels are done; a player answers "later".
            if (page == "RateIt") pressed = Press("RateIt/Window/Later");
            // Other popups over the map (the week's calendar, a bonus) are taken or closed.
            bool aside = false;
            if (!pressed && page == "WeekReward") aside = pressed = Press("WeekReward/Window/Claim");
            if (!pressed) aside = pressed = Press(page + "/Window/Close");
            if (pressed) {
                // Wait until the pressed page is left, then for the level to be under way.
                for (int i = 0; i < 600 && Page() == page; ++i) Step();
                // Pages that lead on to another page to press (a level-start popup, an unlock, the
                // rating prompt and the win page under it) come back round the loop.
                if (!aside && page != "YouLose" && page != "TitleUI" && page != "RateIt" &&
                    Page() != "UnlockBackground" && Page() != "LevelStart" && Page() != "RateIt") {
                    while (Going(maxFrames) && !(session.isPlaying && OnBoard())) Step();
                    return session.isPlaying;
                }
            }
        }
        Step();
    }
    return false;
}
