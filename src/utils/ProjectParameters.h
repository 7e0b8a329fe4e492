#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "utils/BGReward.h"
#include "utils/RewardRecords.h"

// The global settings of the game. The values here are the defaults; the scene may set others and
// the remote configuration replaces some at start.
class ProjectParameters : public Component {
public:
    static ProjectParameters* main;

    float slot_offset = 0.7f, slot_offset_9 = 0.7f, slot_offset_10 = 0.7f;
    float slot_scale = 0.459f, slot_scale_9 = 0.459f, slot_scale_10 = 0.459f;
    Color block_active_color{1, 1, 1, 1};
    Color block_deactive_color{1, 1, 1, 0.1f};
    float speed_gotobox = 0.3f;      // seconds of a tile's flight to the tray and back
    float speed_box_arrange = 0.1f;  // seconds of a shift inside the tray
    float speed_slot_remove = 0.3f;  // seconds of a tile's clearing animation
    std::vector<BGReward> bgRewards;
    std::vector<PieceReward> dailyRewards, hourlyRewards;
    std::vector<BundleReward> weekRewards;
    std::vector<PieceReward> tournamentRewards;
    int hourlyreward_hour = 4;
    int dailyreward_hour = 12;
    // Interstitials keep new players: none before this level or in a player's first minutes of
    // play, then at most one on every count_interstitial-th level start.
    int count_interstitial = 3;
    int block_interstitial_level = 10;
    int block_interstitial_minutes = 15;
    int wait_time_reward_ads = 30;
    int cap_time_pause_ads = 60;
    int on_move_video = 3, on_move_extra = 0;
    int show_rateit_level = 10;
    int server_time_out = 5;  // seconds
    float music_volume_max = 0.7f, sfx_volume_max = 0.4f;
    float fx_puzzle_scale = 0.3f;
    float fx_ice_crash_scale = 0.5f, fx_rock_crash_scale = 0.3f;
    std::string ios_AppID;

protected:
    void Awake() override { main = this; }
    void OnDestroy() override {
        if (main == this) main = nullptr;
    }
};
