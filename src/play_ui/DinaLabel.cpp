#include "play_ui/DinaLabel.h"

#include <cstdio>

#include "board/LevelProfile.h"
#include "board/SessionAssistant.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "profile/ProfileAssistant.h"
#include "screens/ItemCounter.h"
#include "screens/LocalizationAssistant.h"

std::map<std::string, DinaLabel::Word> DinaLabel::words;
bool DinaLabel::initialized = false;

namespace {
const bool registered = (Engine::OnReset([] {
                             DinaLabel::words.clear();
                             DinaLabel::initialized = false;
                         }),
                         true);

int LoadedLevel() {
    return LevelProfile::main ? LevelProfile::main->level : 0;
}
}  // namespace

std::string DinaLabel::Countdown(DateTime until) {
    TimeSpan left = until - DateTime::Now();
    if (left.ticks <= 0) return "00:00:00";
    long long seconds = left.ticks / TimeSpan::TicksPerSecond;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return buffer;
}

void DinaLabel::Initialize() {
    using LA = LocalizationAssistant;
    words["CurrentLevel"] = [](const UserProfile*) { return std::to_string(LoadedLevel()); };
    words["CurrentLevelText"] = [](const UserProfile*) {
        return LevelProfile::main ? LA::Phrase("levelN", {std::to_string(LoadedLevel())}) : std::string();
    };
    words["CurrentLevelPlay"] = [](const UserProfile* profile) {
        return LA::Phrase("levelN", {std::to_string(profile ? profile->current_level : 1)});
    };
    words["CurrentScore"] = [](const UserProfile*) {
        return std::to_string(SessionAssistant::main ? SessionAssistant::main->score : 0);
    };
    words["ReviveSeeds"] = [](const UserProfile*) {
        return "x" + std::to_string(SessionAssistant::main ? SessionAssistant::main->extraReviveCount : 0);
    };
    words["AllStars"] = [](const UserProfile* profile) {
        return std::to_string(profile ? profile->GetAllStars() : 0);
    };
    words["AllGems"] = [](const UserProfile* profile) {
        return std::to_string(profile ? profile->user_gem : 0);
    };
    words["NextSpinTimer"] = [](const UserProfile* profile) {
        return profile ? Countdown(profile->next_spin) : Countdown({});
    };
    words["NextWeekBonusTimer"] = [](const UserProfile* profile) {
        return profile ? Countdown(profile->week_reward) : Countdown({});
    };
    words["NextHourlyBonusTimer"] = [](const UserProfile* profile) {
        return profile ? Countdown(profile->hourly_reward) : Countdown({});
    };
    words["Version"] = [](const UserProfile*) { return LA::Phrase("version_label", {Application::version}); };
    words["FreeCoins"] = [](const UserProfile*) {
        return LA::Format("{0} {1}", {LA::Phrase("free"), LA::Phrase("coins")});
    };
    initialized = true;
}

std::vector<std::string> DinaLabel::RequriedLocalizationKeys() {
    static const char* const targets[] = {"None",   "Score",     "Biscuit", "Block",    "Color", "SugarDrop",
                                          "Jam",    "Chocolate", "Stone",   "Duel",     "Boss",  "Bunny",
                                          "Candle", "Bag",       "Weed",    "Lollipop", "Glass"};
    std::vector<std::string> keys;
    for (const char* target : targets) keys.push_back(std::string("targetmodename_") + target);
    return keys;
}

void DinaLabel::Awake() {
    if (!initialized) Initialize();
    label = GetComponent<Text>();
    ItemCounter::Listen(this, [this] { UpdateLabel(); });
}

void DinaLabel::OnDestroy() {
    ItemCounter::Forget(this);
}

std::string DinaLabel::GetText() const {
    return localized ? LocalizationAssistant::Phrase(key) : text;
}

void DinaLabel::UpdateLabel() {
    std::string s = GetText();
    for (const Mask& mask : masks) {
        auto word = words.find(mask.value);
        if (word == words.end()) continue;
        const std::string placeholder = "{" + mask.key + "}";
        const std::string value = word->second(game.profile ? &game.profile->local_profile : nullptr);
        for (size_t at = s.find(placeholder); at != std::string::npos;
             at = s.find(placeholder, at + value.size()))
            s.replace(at, placeholder.size(), value);
    }
    if (label && label->text != s) {
        label->text = std::move(s);
        Engine::RequestRedraw();
    }
}

void DinaLabel::Update() {
    if (!update) return;
    double elapsed = Time::realtimeSinceStartup - lastTime;
    if (elapsed >= delay) {
        lastTime = Time::realtimeSinceStartup;
        UpdateLabel();
        elapsed = 0;
    }
    // A ticking countdown needs its next frame even while nothing else moves.
    Engine::WakeWithin(delay - elapsed);
}
