#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/DateTime.h"
#include "utils/GameContext.h"

class Text;
class UserProfile;

// A text, fixed or a phrase of the player's language, whose placeholders in braces are filled from
// named live values ("words": the level, the stars, the countdowns to the bonuses, …). Refreshes
// when shown, when the language changes and, with update set, every delay seconds of real time.
class DinaLabel : public Component {
public:
    // A word is told the label's player's profile (none when there is no player).
    using Word = std::function<std::string(const UserProfile* profile)>;
    struct Mask {
        std::string key;    // the placeholder's name inside the text
        std::string value;  // the word that fills it
    };

    // The words read the context's profile.
    explicit DinaLabel(const GameContext& game) : game(game) {}
    const GameContext& game;

    // The registered words; other parts may add their own by name.
    static std::map<std::string, Word> words;
    static bool initialized;
    // Registers the twelve words of the game; the first label created calls it.
    static void Initialize();
    // A countdown as "HH:MM:SS" of local time until then, with the hours in total (a wait of a day
    // and more shows "32:29:59"); "00:00:00" once it is due.
    static std::string Countdown(DateTime until);
    // The phrase keys the labels of the level targets ask for, "targetmodename_" and a target.
    static std::vector<std::string> RequriedLocalizationKeys();

    bool localized = false;
    std::string key;   // phrase key, when localized
    std::string text;  // fixed text, when not
    bool update = false;
    float delay = 0.2f;  // seconds of real time between refreshes
    double lastTime = 0;
    std::vector<Mask> masks;

    // The phrase of key when localized, else the fixed text.
    std::string GetText() const;
    // Fills the placeholders and shows the text. A mask naming no registered word leaves its
    // placeholder as it is.
    void UpdateLabel();

protected:
    void Awake() override;
    void OnEnable() override { UpdateLabel(); }
    void Update() override;
    void OnDestroy() override;

private:
    Text* label = nullptr;
};
