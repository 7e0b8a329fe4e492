#pragma once
#include <memory>
#include <string>

#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Text.h"
#include "store/AdsAssistantS.h"
#include "utils/GameContext.h"

// A reward offered for a rewarded video, on the button that asks for it. It follows the ad network,
// so a tap is never met by nothing: hidden in a game without one, greyed with the reason while no
// video is ready, live again as soon as one loads. When a video of its placement ends without the
// reward (it could not play, or was closed early) the note under the button says so for a while.
class VideoOffer : public Component {
public:
    enum class State { Hidden, Used, Waiting, Live };

    VideoOffer(const GameContext& game, AdsAssistantS::Placement placement);
    ~VideoOffer() override;

    Button* button = nullptr;       // its own object's button unless given
    GameObject* content = nullptr;  // what hides when the offer does; the button unless given
    Text* note = nullptr;           // why the button cannot be pressed now, or what the last video did
    Color idleColor{0.74f, 0.74f, 0.78f, 1};  // the button's face while it cannot be pressed
    // The owner's say, followed at the next Refresh: whether the offer stands at all now, and
    // whether it was taken (it then stays in view, greyed, without a note).
    bool offered = true;
    bool used = false;
    // While no video is ready the offer hides instead of greying; the note still tells what became
    // of the last video.
    bool hideWhileWaiting = false;

    // The game has videos to offer (an ad network), whether or not one is ready now.
    static bool Offered(const GameContext& game) { return game.ads && game.ads->HasNetwork(); }
    // The line for `note` under an offer, hidden until it has something to say.
    static Text* AddNote(GameObject* parent, Vector2 position, Vector2 size);

    State state() const;
    // Shows the state; owners call it whenever `offered` or `used` change.
    void Refresh();
    // The seconds the note tells what became of a video that paid nothing.
    static constexpr float outcomeSeconds = 4;

protected:
    void OnEnable() override;
    void Update() override;

private:
    const GameContext& game;  // the ads
    AdsAssistantS::Placement placement;
    std::shared_ptr<bool> listening;
    Image* face = nullptr;  // the button's picture, in its own colour while live
    Color liveColor = Color::white();
    std::string outcome;  // the phrase of the last video's end, while it is told
    double outcomeUntil = 0;
};
