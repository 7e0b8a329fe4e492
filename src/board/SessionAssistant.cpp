#include "board/SessionAssistant.h"

#include <algorithm>

#include "board/GameCamera.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "platform/engine/Engine.h"
#include "screens/UIAssistant.h"
#include "services/AudioAssistant.h"
#include "utils/Utils.h"

using Pellic::Utils::Utils;

SessionAssistant* SessionAssistant::main = nullptr;

namespace {
const bool registered = (Engine::OnReset([] { SessionAssistant::main = nullptr; }), true);

Slot* IdleAt(const int3& place) {
    Slot* tile = Slot::all.Get(place);
    return tile && tile->status == Slot::Status::Idle ? tile : nullptr;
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
    main->isPlaying = false;
    main->iteraction = true;
    main->timeLeft = LevelProfile::main ? static_cast<float>(LevelProfile::main->limittime) : 0;
}

void SessionAssistant::StartSession() {
    isPlaying = true;
    if (GameCamera::main) GameCamera::main->ShowField();
}

bool SessionAssistant::CanIWait() const {
    return isPlaying && Slot::busyList.empty();
}

void SessionAssistant::AddTime(float seconds) {
    float limit = LevelProfile::main ? static_cast<float>(LevelProfile::main->limittime) : timeLeft + seconds;
    timeLeft = std::min(timeLeft + seconds, limit);
}

void SessionAssistant::ShowLosePopup() {
    AudioAssistant::Shot("YouLose");
    AudioAssistant::Shot("YouLoseVoice");
    isPlaying = false;
    if (UIAssistant::main) UIAssistant::main->ShowPage("YouLose");
}

bool SessionAssistant::IsCovered(const Slot& tile, const Slot* ignored) const {
    const int floors = LevelProfile::main->floors;
    auto covers = [&](const int3& place) {
        Slot* above = IdleAt(place);
        return above && above != ignored;
    };
    for (Side side : Utils::slantedSides)
        for (int3 p = Utils::SideFloor(UpDown::Up, tile.coord, side); p.floor < floors; p = Utils::UpStair(p))
            if (covers(p)) return true;
    for (int3 p = Utils::UpStair(tile.coord); p.floor < floors; p = Utils::UpStair(p))
        if (covers(p)) return true;
    return false;
}

bool SessionAssistant::CheckVisibleUp(Slot* tile) {
    bool free = !IsCovered(*tile);
    tile->Activate(free);
    return free;
}

std::vector<Slot*> SessionAssistant::CoveredBy(const Slot& tile) const {
    std::vector<Slot*> beneath;
    auto nearest = [&](int3 p) {
        for (; p.floor >= 0; p = Utils::DownStair(p))
            if (Slot* below = IdleAt(p); below && below != &tile) {
                beneath.push_back(below);
                return;
            }
    };
    for (Side side : Utils::slantedSides) nearest(Utils::SideFloor(UpDown::Down, tile.coord, side));
    // From two floors above down through the tile's own place, which is no longer idle.
    nearest(Utils::UpStair(tile.coord));
    return beneath;
}

void SessionAssistant::CheckVisibleDown(Slot* tile) {
    for (Slot* below : CoveredBy(*tile)) CheckVisibleUp(below);
}

void SessionAssistant::CheckVisibleAll() {
    for (auto& [place, tile] : Slot::all) CheckVisibleUp(tile);
}
