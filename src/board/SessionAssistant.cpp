#include "board/SessionAssistant.h"

#include <algorithm>

#include "board/BoxAssistant.h"
#include "board/EngineBoardRandom.h"
#include "board/FieldAssistant.h"
#include "board/Level.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "board/rules/Cover.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "profile/AchievementManager.h"
#include "profile/ProfileAssistant.h"
#include "utils/ItemCatalogue.h"
#include "utils/ProjectParameters.h"

using Pellic::Utils::Utils;

SessionAssistant* SessionAssistant::main = nullptr;
int SessionAssistant::session_count_play = 0;

namespace {
const bool registered = (Engine::OnReset([] {
                             SessionAssistant::main = nullptr;
                             SessionAssistant::session_count_play = 0;
                         }),
                         true);

Slot* IdleAt(const int3& place) {
    Slot* tile = Slot::all.Get(place);
    return tile && tile->status == Slot::Status::Idle ? tile : nullptr;
}

bool NoPanelAnimates() {
    return !SessionAssistant::main || SessionAssistant::main->host.pagesSettled();
}

// The board tiles (not in the tray or on the way), in record order.
std::vector<Slot*> BoardTiles() {
    std::vector<Slot*> tiles;
    for (auto& [place, tile] : Slot::all)
        if (tile->status == Slot::Status::Idle) tiles.push_back(tile);
    return tiles;
}
}  // namespace

void SessionAssistant::Awake() {
    main = this;
}

void SessionAssistant::OnDestroy() {
    if (main == this) main = nullptr;
}

void SessionAssistant::Reset() {
    if (!main) return;
    SessionAssistant& s = *main;
    s.isPlaying = false;
    s.iteraction = true;
    s.timeLeft = LevelProfile::main ? static_cast<float>(LevelProfile::main->limittime) : 0;
    s.starClock = s.timeLeft;
    s.stars = 3;
    s.score = 0;
    s.eventCount = 0;
    s.extraReviveCount = 0;
    s.extraVideoDone = s.extraBoosterDone = s.doubleCoinsDone = s.clearRewardDone = s.isFirstClear = false;
    s.boosterUses.clear();
    s.play_start_time = DateTime::Now();
    s.useBooster = BOOSTER_USE::NOTUSED;
    s.targetRoutineIsOver = s.limitationRoutineIsOver = s.outOfLimit = false;
    s.matchedPairs.clear();
    s.events.starsReset.Emit();
}

UserProfile& SessionAssistant::Profile() const {
    return game.profile->local_profile;
}

void SessionAssistant::StartSession() {
    StopAllRoutines();
    isPlaying = true;
    startBoosters.clear();
    StartRoutine(TargetSessions());
    StartRoutine(BaseSession());
    ++session_count_play;
    Profile().SetDidPlayCount(GetLevel(), 1);
    if (AchievementManager::instance)
        AchievementManager::instance->AddAchievementProgress(AchievementManager::PLAYER_TOTAL_PLAY_COUNT, 1);
    events.levelStarted.Emit(GetLevel());
}

bool SessionAssistant::CanIWait() const {
    return isPlaying && Slot::busyList.empty();
}

void SessionAssistant::AddTime(float seconds) {
    float limit = LevelProfile::main ? static_cast<float>(LevelProfile::main->limittime) : timeLeft + seconds;
    timeLeft = std::min(timeLeft + seconds, limit);
}

void SessionAssistant::AddExtraTime() {
    if (!isPlaying || Profile()["time"] < 1) return;
    Profile()["time"] -= 1;
    events.itemsChanged.Emit();
    timeLeft += 15;
    Continue();
}

void SessionAssistant::Continue() {
    isPlaying = true;
    events.resumed.Emit();
}

void SessionAssistant::ShowLosePopup() {
    isPlaying = false;
    events.levelLost.Emit(GetLevel());
    events.levelEnded.Emit(GetLevel(), "lose");
}

Routine SessionAssistant::TargetSessions() {
    co_await NextFrame();
    while (true) {
        if (outOfLimit || Slot::all.empty()) {
            targetRoutineIsOver = true;
            co_return;
        }
        // The board changes only in frames that come for their own reasons: a resting game does
        // not wake to look at it.
        co_await LookAgainAfter(0.33f);
    }
}

Routine SessionAssistant::BaseSession() {
    co_await WaitUntil([this] { return targetRoutineIsOver || limitationRoutineIsOver; });
    iteraction = false;
    co_await NextFrame();
    CompleteWin(false);
}

void SessionAssistant::CompleteWin(bool) {
    StopAllRoutines();
    FieldAssistant::main->RemoveField();
    StartRoutine(YouWinMoves());
}

Routine SessionAssistant::YouWinMoves() {
    isPlaying = false;
    int level = GetLevel();
    events.levelWon.Emit(level);
    events.levelEnded.Emit(level, "win");
    UserProfile& profile = Profile();
    if (profile.current_level == level) {
        isFirstClear = true;
        ++profile.current_level;
        game.profile->IncreaseGem(1);
    }
    if (profile.GetStars(level) < stars) profile.SetStars(level, stars);
    co_await Utils::WaitFor(NoPanelAnimates, 0);
    events.winRecorded.Emit(level);
}

void SessionAssistant::ReviveCoins() {
    if (!NoPanelAnimates()) return;
    int price = RevivePrice();
    if (Profile()["coins"] < price) {
        events.coinsShort.Emit(price);
        return;
    }
    Profile()["coins"] -= price;
    events.itemsChanged.Emit();
    events.reviveBought.Emit(price);
    ++extraReviveCount;
    StartRoutine(ProcessRevive());
}

void SessionAssistant::ReviveVideo() {
    if (NoPanelAnimates()) StartRoutine(OnReviveVideo());
}

Routine SessionAssistant::OnReviveVideo() {
    bool rewarded = false;
    if (host.reviveVideo) co_await host.reviveVideo(rewarded);
    if (!rewarded) co_return;
    extraVideoDone = true;
    StartRoutine(ProcessRevive());
}

Routine SessionAssistant::ProcessRevive() {
    Continue();
    for (int i = 0; i < 3; ++i) co_await BoosterReDo(true);
    co_await BoosterShuffle(true);
}

void SessionAssistant::PlayNextLevel() {
    if (NoPanelAnimates()) PlayLevelRoutine(LevelProfile::main->level + 1);
}

void SessionAssistant::PlayLevelRoutine(int level) {
    if (CheckNextEvents(level)) return;
    StopAllRoutines();  // nothing of this level (a continue waiting on its video) runs into the next
    StartRoutine(OnPlayLevelRoutine(level));
}

Routine SessionAssistant::OnPlayLevelRoutine(int level) {
    if (!Level::all.contains(level))
        co_await FieldAssistant::main->LoadEpisode(Profile().CurrentStage(), true);
    if (!Level::LoadLevel(level, true)) events.levelUnavailable.Emit(level);
}

void SessionAssistant::RestartLevel() {
    if (!NoPanelAnimates()) return;
    if (isPlaying) events.levelEnded.Emit(GetLevel(), "restart");
    StopAllRoutines();
    Level::LoadLevel(LevelProfile::main->level, true);
}

void SessionAssistant::Quit() {
    StopAllRoutines();
    StartRoutine(QuitRoutine());
}

Routine SessionAssistant::QuitRoutine() {
    co_await Utils::WaitFor(NoPanelAnimates, 0);
    if (isPlaying) events.levelEnded.Emit(GetLevel(), "quit");
    isPlaying = false;
    events.leaving.Emit();
    co_await Utils::WaitFor(
        [this] { return NoPanelAnimates() && host.syncDone(); }, 0);
    FieldAssistant::main->RemoveField();
    events.left.Emit();
}

void SessionAssistant::ShowSettingPopup() {
    if (iteraction && isPlaying && tutorial == TutorialType::NONE) events.settingsAsked.Emit();
}

void SessionAssistant::ShowPausePopup(const std::string& pausePage) {
    if (isPlaying && tutorial == TutorialType::NONE) events.pauseAsked.Emit(pausePage);
}

void SessionAssistant::OnApplicationPause(bool) {
    ShowPausePopup();
}

void SessionAssistant::Update() {
    FollowStars(Time::unscaledDeltaTime);
}

void SessionAssistant::FollowStars(float realDelta) {
    if (!LevelProfile::main) return;
    const float limit = static_cast<float>(LevelProfile::main->limittime);
    if (limit <= 0) {  // a level without a time limit keeps its stars
        starClock = timeLeft;
        return;
    }
    float step = realDelta * limit;
    starClock =
        starClock < timeLeft ? std::min(timeLeft, starClock + step) : std::max(timeLeft, starClock - step);
    // In this order at most one star goes per frame.
    if (stars == 1 && starClock <= 0.25f * limit) {
        stars = 0;
        events.starLost.Emit(StarType::First);
    }
    if (stars == 2 && starClock <= 0.5f * limit) {
        stars = 1;
        events.starLost.Emit(StarType::Second);
    }
    if (stars == 3 && starClock <= 0.75f * limit) {
        stars = 2;
        events.starLost.Emit(StarType::Third);
    }
}

float SessionAssistant::StarClockShare() const {
    float limit = LevelProfile::main ? static_cast<float>(LevelProfile::main->limittime) : 0;
    return limit > 0 ? std::clamp(starClock / limit, 0.f, 1.f) : 1.f;
}

int SessionAssistant::GetLevel() const {
    return LevelProfile::main ? LevelProfile::main->level : Profile().current_level;
}

bool SessionAssistant::CheckNextEvents(int level) {
    return host.pageBeforeLevel(level);
}

// --- In-level boosters ------------------------------------------------------------------------

RoutineHandle SessionAssistant::UseBooster(const std::string& key, bool free) {
    const Item* item = ItemCatalogue::Current().Find(key);
    BoardRules::BoosterRule rule = item ? BoardRules::FindBoosterRule(item->rule) : nullptr;
    if (!rule) return {};
    return StartRoutine(OnBooster(rule, key, free));
}

void SessionAssistant::Charge(const std::string& key) {
    Profile()[key] -= 1;
    events.itemsChanged.Emit();
    ++boosterUses[key];
    events.boosterUsed.Emit(key);
}

SessionAssistant::BoosterScene SessionAssistant::SceneForBoosters(bool readyOnly) const {
    BoosterScene scene;
    for (Slot* tile : BoardTiles()) {
        if (readyOnly && tile->busy()) continue;
        scene.board.push_back({static_cast<int>(scene.tiles.size()), tile->floor(), tile->color_id});
        scene.tiles.push_back(tile);
    }
    if (BoxAssistant::main) scene.tray = BoxAssistant::main->Colours();
    return scene;
}

void SessionAssistant::ClearTiles(const BoosterScene& scene, const std::vector<int>& cleared) {
    for (int id : cleared) scene.tiles[static_cast<size_t>(id)]->DestroySlot();
    for (int id : cleared) CheckVisibleDown(scene.tiles[static_cast<size_t>(id)]);
}

void SessionAssistant::ApplyAtOnce(const std::string& key) {
    const Item* item = ItemCatalogue::Current().Find(key);
    BoardRules::BoosterRule rule = item ? BoardRules::FindBoosterRule(item->rule) : nullptr;
    if (!rule) return;
    const BoosterScene scene = SceneForBoosters(true);
    EngineBoardRandom random;
    const BoardRules::BoosterEffect effect = rule(scene.Board(), random);
    ClearTiles(scene, effect.cleared);
    timeLeft += effect.seconds;
    if (effect.acted) events.boosterActed.Emit(key);
}

Routine SessionAssistant::OnBooster(BoardRules::BoosterRule rule, std::string key, bool free) {
    iteraction = false;
    co_await Utils::WaitFor([this] { return CanIWait(); }, 0);
    const BoosterScene scene = SceneForBoosters(false);
    EngineBoardRandom random;
    const BoardRules::BoosterEffect effect = rule(scene.Board(), random);
    // The tray's last tile flies back to its place, where it covers again what it covered.
    bool waited = false;
    if (Slot* last = effect.undoLast ? BoxAssistant::main->GetLastSlot() : nullptr) {
        co_await last->MoveTo(last->position, ProjectParameters::main->speed_gotobox);
        BoxAssistant::main->RemoveSlot(last);
        last->SetStatus(Slot::Status::Idle);
        CheckVisibleUp(last);
        CheckVisibleDown(last);
        Slot::SiblingSortSlots();
        waited = true;
    }
    if (!effect.colours.empty()) {
        for (size_t i = 0; i < scene.tiles.size(); ++i) {
            scene.tiles[i]->SetColorId(effect.colours[i]);
            scene.tiles[i]->CreateAnimation();
        }
        events.boosterActed.Emit(key);
        co_await Utils::WaitFor([this] { return CanIWait(); }, 0);
        waited = true;
    }
    for (int id : effect.toTray) scene.tiles[static_cast<size_t>(id)]->ForceClick();
    ClearTiles(scene, effect.cleared);
    timeLeft += effect.seconds;
    if (effect.acted && effect.colours.empty()) events.boosterActed.Emit(key);
    if (effect.acted) {
        // Tiles sent off start on their way in the next frame; the item goes once they have.
        if (!waited) co_await NextFrame();
        if (!free) Charge(key);
    }
    iteraction = true;
}

// --- The cover rule ---------------------------------------------------------------------------

bool SessionAssistant::IsCovered(const Slot& tile, const Slot* ignored) const {
    return BoardRules::AnyCoverer(tile.coord, LevelProfile::main->floors, [&](const int3& place) {
        Slot* above = IdleAt(place);
        return above && above != ignored;
    });
}

bool SessionAssistant::CheckVisibleUp(Slot* tile) {
    bool free = !IsCovered(*tile);
    tile->Activate(free);
    return free;
}

std::vector<Slot*> SessionAssistant::CoveredBy(const Slot& tile) const {
    std::vector<Slot*> beneath;
    // The straight column runs through the tile's own place, which is no longer idle.
    BoardRules::ForNearestBeneath(
        tile.coord,
        [&](const int3& place) {
            Slot* below = IdleAt(place);
            return below && below != &tile;
        },
        [&](const int3& place) { beneath.push_back(IdleAt(place)); });
    return beneath;
}

void SessionAssistant::CheckVisibleDown(Slot* tile) {
    for (Slot* below : CoveredBy(*tile)) CheckVisibleUp(below);
}

void SessionAssistant::CheckVisibleAll() {
    for (auto& [place, tile] : Slot::all) CheckVisibleUp(tile);
}
