#include "screens/StageList.h"

#include <algorithm>
#include <cmath>

#include "board/FieldAssistant.h"
#include "board/Level.h"
#include "platform/engine/Engine.h"
#include "play_ui/ScoreStarFromMemory.h"
#include "profile/ProfileAssistant.h"
#include "rewards/BonusTab.h"
#include "screens/CPanel.h"

StageList* StageList::main = nullptr;

namespace {
const bool registered = (Engine::OnReset([] { StageList::main = nullptr; }), true);

int CurrentLevel() {
    return ProfileAssistant::main ? ProfileAssistant::main->local_profile.current_level : 1;
}

// Loads the level's stage, then starts it: what every start button of the map does.
Routine LoadAndStart(int level) {
    if (FieldAssistant::main)
        co_await FieldAssistant::main->LoadEpisode(FieldAssistant::GetStage(level), true);
    Level::LoadLevel(level, true);
}
}  // namespace

void LevelButton::Awake() {
    if (isHard) isHard->SetActive(false);
    if (bnt) bnt->AddListener([this] { OnClicked(); });
}

bool LevelButton::IsLocked() const {
    return CurrentLevel() < level;
}

void LevelButton::Initialize(bool force) {
    if (isInitialize && !force) return;
    if (stars) {
        stars->level = level;
        stars->Refresh();
    }
    if (level_number) level_number->text = std::to_string(level);
    bool locked = IsLocked();
    if (imgLocked) imgLocked->SetActive(locked);
    if (bnt) bnt->SetInteractable(!locked);
    if (stars) stars->gameObject->SetActive(!locked);
    if (level_number) level_number->gameObject->SetActive(!locked);
    if (imgCurrent) imgCurrent->SetActive(!locked && level == CurrentLevel());
    isInitialize = true;
}

void LevelButton::OnClicked() {
    if (IsLocked()) return;
    StartRoutine(OnStartGame());
}

Routine LevelButton::OnStartGame() {
    co_await LoadAndStart(level);
}

void Stage::Refresh(int idx) {
    if (!levelList || !StageList::main) return;
    int n = levelList->childCount();
    if (chest) {
        std::optional<MapReward> reward;
        for (int j = 0; j < n && !reward; ++j) reward = Bonus::ChestAt(idx * n + j + 1);
        bool shown =
            reward && reward->level <= StageList::main->totalLevels && !Bonus::IsClaimed(reward->level);
        if (shown) chest->reward = *reward;
        chest->gameObject->SetActive(shown);
    }
    for (int j = 0; j < n; ++j) {
        GameObject* child = levelList->GetChild(j);
        int number = idx * n + j + 1;
        if (number > StageList::main->totalLevels) {
            child->SetActive(false);
            continue;
        }
        child->SetActive(true);
        if (auto* button = child->GetComponent<LevelButton>()) {
            button->level = number;
            button->Initialize(true);
        }
    }
}

void StageList::Awake() {
    main = this;
    mLoopListView = GetComponent<ListView>();
}

void StageList::OnDestroy() {
    if (main == this) main = nullptr;
}

void StageList::OnEnable() {
    if (!mLoopListView) return;
    if (!initialized) {
        totalStages = static_cast<int>(std::ceil(static_cast<double>(totalLevels) / levelsPerStage)) + 1;
        crossAdIndex = std::max(0, (CurrentLevel() - 1) / levelsPerStage - 1);
        mLoopListView->Init(totalStages,
                            [this](ListView& view, int index) { return OnGetItemByIndex(view, index); });
        initialized = true;
    }
    crossAdIndex = std::max(0, (CurrentLevel() - 1) / levelsPerStage - 1);
    mLoopListView->RefreshAll();
    mLoopListView->MoveToIndex(crossAdIndex, 0);
}

ListItem* StageList::OnGetItemByIndex(ListView& listView, int index) {
    if (index < 0 || index > totalStages) return nullptr;
    ListItem* item = nullptr;
    if (index == crossAdIndex) {
        item = listView.NewItem("InnerAd");
    } else {
        item = listView.NewItem("Stage");
        if (item)
            if (auto* row = item->GetComponent<Stage>())
                row->Refresh(index > crossAdIndex ? index - 1 : index);
    }
    if (item && !item->firstUseDone) item->firstUseDone = true;
    return item;
}

void PlayButton::OnEnable() {
    level = CurrentLevel();
    bool finished = StageList::main && level > StageList::main->totalLevels;
    if (buttons.size() >= 2) {
        buttons[0]->SetActive(!finished);
        buttons[1]->SetActive(finished);
    }
    if (bnt) bnt->SetInteractable(!finished);
}

void PlayButton::StartGame() {
    StartRoutine(Start(level));
}

Routine PlayButton::Start(int number) {
    co_await LoadAndStart(number);
}

void StarLevelButton::OnClick() {
    if (CPanel::uiAnimation <= 0 && FieldAssistant::main) FieldAssistant::main->StartLevel();
}

void StartTourButton::OnClick() {
    Level::LoadLevel(Level::tournamentLevel, true);
}

void UIDisableLevel::OnEnable() {
    gameObject->SetActive(CurrentLevel() >= level);
}
