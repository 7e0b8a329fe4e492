#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "utils/GameContext.h"

// The offers of more moves: by video while one is ready to watch and none was taken, for coins
// while the game sells them. It follows the videos as they load and go.
class ExtraMoves : public Component {
public:
    explicit ExtraMoves(const GameContext& game);
    ~ExtraMoves() override;
    GameObject* extra_coins = nullptr;
    GameObject* extra_video = nullptr;
    void Refresh(bool adsAvail);

protected:
    void OnEnable() override;

private:
    const GameContext& game;  // the ads
    std::shared_ptr<bool> listening;
};
