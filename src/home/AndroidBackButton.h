#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "utils/GameContext.h"

// The one owner of the back key (Escape). Nothing happens while a page animates or the busy panel
// shows. Otherwise the current page's rule decides: the title and the map ask before the game
// closes; a level that is being played opens its settings (never during a tutorial step); the
// loading page and the end of a level wait for the player's choice; a page that names a button
// has it pressed, as if tapped (its handlers and events included); any other popup goes
// back to where it was opened from.
class AndroidBackButton : public Component {
public:
    enum class Action { AskToQuit, PauseLevel, Ignore, PressButton, GoBack };
    struct Rule {
        Action action;
        std::string button{};  // for PressButton: the button's path under the page's panel
    };

    static AndroidBackButton* main;

    // The key acts on the context's pages.
    explicit AndroidBackButton(const GameContext& game) : game(game) {}

    // The rule of a page.
    static Rule RuleOf(const std::string& page);
    // One press of the back key; always handled.
    bool OnBackKey();

protected:
    void Awake() override;
    void OnDestroy() override {
        if (main == this) main = nullptr;
    }

private:
    const GameContext& game;
};
