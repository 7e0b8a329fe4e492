/*
 * Keeps a rewarded-video button in step with the ads. The availability handler, the handler for a
 * video's end and OnEnable all lead to Refresh, which works out the whole look afresh from state()
 * and the outcome the last video left. Update waits for that outcome to run out. The handlers
 * share a flag with the object, and the destructor clears it to silence them.
 */
#include "store/VideoOffer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "screens/Ui.h"

// Its owner may refresh it before its object was ever active (a page's first show), so it is
// wired from the start.
VideoOffer::VideoOffer(const GameContext& game, AdsAssistantS::Placement placement)
    : game(game), placement(placement), listening(std::make_shared<bool>(true)) {
    // The lambda owns a share of the flag, so it can still read it after the object is gone; it
    // must test it before touching any member.
    AdsAssistantS::onVideoAvailabilityChanged.push_back([this, alive = listening](bool) {
        if (*alive) Refresh();
    });
    AdsAssistantS::onVideoEnded.push_back(
        [this, alive = listening](AdsAssistantS::Placement ended, AdsAssistantS::RewardStatus status) {
            if (!*alive || ended != this->placement || status == AdsAssistantS::RewardStatus::REWARED) return;
            outcome = status == AdsAssistantS::RewardStatus::CLOSED ? "video_closed" : "video_failed";
            outcomeUntil = Time::realtimeSinceStartup + outcomeSeconds;
            Refresh();
        });
}

// A component never woken is never told it goes: the destructor stops its handlers.
VideoOffer::~VideoOffer() {
    *listening = false;
}

void VideoOffer::OnEnable() {
    Refresh();
}

Text* VideoOffer::AddNote(GameObject* parent, Vector2 position, Vector2 size) {
    Text* note = Ui::Label(parent, "VideoNote", "", Skin::smallSize, Skin::Palette::inkSoft, {0.5f, 0.5f},
                           position, size, FontStyle::Regular);
    note->gameObject->SetActive(false);
    return note;
}

VideoOffer::State VideoOffer::state() const {
    // The order ranks the states: a withdrawn offer hides even when used. Offered also proves
    // game.ads is set before it is dereferenced below.
    if (!offered || !Offered(game)) return State::Hidden;
    if (used) return State::Used;
    return game.ads->RewardedVideoAvailability() ? State::Live : State::Waiting;
}

void VideoOffer::Refresh() {
    if (!button) button = gameObject->GetComponent<Button>();
    if (!content) content = button ? button->gameObject : gameObject;
    // The colour is read once, before the tint below first overwrites it; read later, it could be
    // idleColor.
    if (!face && button && (face = button->GetComponent<Image>())) liveColor = face->color;
    const State now = state();
    const bool hidden = now == State::Hidden || (now == State::Waiting && hideWhileWaiting);
    if (content) content->SetActive(!hidden);
    if (button) button->SetInteractable(now == State::Live);
    if (face) face->color = now == State::Live ? liveColor : idleColor;
    if (!note) return;
    const bool telling = !outcome.empty() && Time::realtimeSinceStartup < outcomeUntil;
    if (!telling) outcome.clear();
    // A fresh outcome outranks the waiting line, and shows even when the next video is already
    // live.
    const std::string key = telling                                        ? outcome
                            : now == State::Waiting && !hideWhileWaiting ? "video_none_now"
                                                                         : "";
    note->gameObject->SetActive(now != State::Hidden && !key.empty());
    if (!key.empty()) Ui::SetCaption(note, Ui::Tr(key));
}

void VideoOffer::Update() {
    if (outcome.empty()) return;
    // A resting game still takes the note away on time.
    const double left = outcomeUntil - Time::realtimeSinceStartup;
    // A video closed at 10.0 s is told until 14.0: at 11.5 this asks for a wake within 2.5 s.
    if (left > 0) return Engine::WakeWithin(left);
    Refresh();
}
