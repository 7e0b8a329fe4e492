#include "profile/ProfileAssistant.h"

#include <nlohmann/json.hpp>

#include "profile/ProfileLinks.h"
#include "profile/TarselPrefs.h"
#include "profile/UserProfileUtils.h"
#include "utils/Utils.h"

void ProfileAssistant::Awake() {
    local_profile = UserProfileUtils::ReadProfileFromDevice();
}

void ProfileAssistant::ProfileStart() {
    StartRoutine(OnProfileStart());
}

Routine ProfileAssistant::OnProfileStart() {
    co_await Pellic::Utils::Utils::WaitFor(
        [] { return !ProfileLinks::startupReady || ProfileLinks::startupReady(); }, 0);
    InventoryRefresh();
    int starts = TarselPrefs::GetInt(keyFirstPass, 0);
    // A first start plays level 1 at once, unless progress came before it (a transfer code
    // claimed on this device): that player goes on from the level map.
    if (starts == 0 && local_profile.current_level <= 1) {
        if (ProfileLinks::playFirstLevel) ProfileLinks::playFirstLevel();
    } else if (ProfileLinks::startLevelMapPopups) {
        ProfileLinks::startLevelMapPopups();
    }
    TarselPrefs::SetInt(keyFirstPass, starts + 1);  // flushed by the next save
}

void ProfileAssistant::InventoryRefresh() {
    if (firstStartInventory.empty()) return;
    auto starting = nlohmann::json::parse(firstStartInventory, nullptr, false);
    if (!starting.is_object()) return;
    for (auto& [item, count] : starting.items())
        if (auto value = UserProfileUtils::ToInt(count); value && !local_profile.inventory.contains(item))
            local_profile.inventory[item] = *value;
}

void ProfileAssistant::IncreaseGem(int value) {
    local_profile.user_gem += value;
    if (ProfileLinks::gemTotalChanged) ProfileLinks::gemTotalChanged(local_profile.user_gem);
}

void ProfileAssistant::TryToSaveProfile(const std::string&) {
    UserProfileUtils::WriteProfileOnDevice(local_profile);
}

void ProfileAssistant::SaveUserInventory() {
    UserProfileUtils::WriteProfileOnDevice(local_profile);
}

void ProfileAssistant::ClearData() {
    local_profile = UserProfile();
    TarselPrefs::DeleteAll();
    UserProfileUtils::WriteProfileOnDevice(local_profile);
    replaced.Emit();
}

void ProfileAssistant::UnlockAllLevels() {
    local_profile = UserProfileUtils::ReadProfileFromDevice();
    UserProfileUtils::WriteProfileOnDevice(local_profile);
}
