#pragma once
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Text.h"
#include "utils/GameContext.h"

class VideoOffer;

// The coins for a cleared level on the win page: paid once per win, doubled once by a video.
class WinReward : public Component {
public:
    explicit WinReward(const GameContext& game) : game(game) {}
    const GameContext& game;  // the profile and the pages

    int firstCoins = 50;
    int retryCoins = 5;
    int bonusCoins = 0;
    GameObject* winParticle = nullptr;
    GameObject* winCoinStart = nullptr;
    GameObject* winCoinTarget = nullptr;
    GameObject* videoCoinStart = nullptr;
    GameObject* videoCoinTarget = nullptr;
    Image* imgDouble = nullptr;
    Button* bntDouble = nullptr;
    VideoOffer* doubleOffer = nullptr;  // on bntDouble
    Color disabledColor{0.6f, 0.6f, 0.6f, 1};
    Color enabledColor = Color::white();  // the double button's own look while it can be used
    Text* txtBonusCoins = nullptr;

    void OnClickDouble();
    void DoubleRewardRefresh();

protected:
    void OnEnable() override;

private:
    Routine Payout();
    Routine Double();
};
