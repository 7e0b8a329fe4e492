#pragma once
#include <vector>

#include "platform/engine/Text.h"

// Small displays of the level in play, each filled from the session when its page shows.

// "Level N" of the level being played.
class LevelNumberLabel : public Component {
public:
    Text* text = nullptr;

protected:
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();
    int shown = -1;
};

// The stars this win earned: the first k of the star objects.
class WinStars : public Component {
public:
    std::vector<GameObject*> stars;

protected:
    void OnEnable() override;
};

// The lose page's continues: the video while it is still offered, then the coins with the price.
class LoseOffers : public Component {
public:
    GameObject* video = nullptr;
    GameObject* coins = nullptr;
    Text* price = nullptr;

protected:
    void OnEnable() override;
};
