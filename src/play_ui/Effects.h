#pragma once
#include <random>
#include <string>
#include <vector>

#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Text.h"
#include "platform/engine/Tween.h"

// Short-lived effects made from the templates of AddEffectTemplates. Each removes itself when
// done; callers only start them.

// The effect templates: "BoosterBubble", "ScoreBubble", "Cracking", "Lightning", "TileBurst" and
// "Firework". Called once while the scene is built.
void AddEffectTemplates();

// A reward picture that pops up in the middle of the screen, stamps, and flies to the booster
// bar. It ends also when the bar is gone, so whoever waits on it never hangs.
class BoosterBubble : public Component {
public:
    GameObject* target = nullptr;
    std::string id;  // the item key; the picture of "items" named like it shows
    int count = 1;
    GameObject* hale = nullptr;
    GameObject* items = nullptr;
    Text* txtCount = nullptr;

    // Starts the bubble at start's place for count of item id; returns its object.
    static GameObject* Bubbling(GameObject* start, const std::string& id, int count);

protected:
    void Start() override;

private:
    Routine Fly();
};

// Points floating up over a tile, in one of six colours or the template's own.
class ScoreBubble : public Component {
public:
    static const Color colors[6];
    Text* text = nullptr;
    int colorID = -1;
    int score = 0;

    static void Bubbling(int score, GameObject* over, int id = -1);

protected:
    void Start() override;

private:
    Routine Rise();
};

// Shards of a broken cover at a place of the board; its size by the cover's kind.
class CrashBubble : public Component {
public:
    std::string skin;
    static void Bubbling(const std::string& skinName, GameObject* at);

protected:
    void Start() override;
    void Update() override;
};

// A flickering line between two objects of the board, fading out when either goes.
class Lightning : public Component {
public:
    GameObject* start = nullptr;
    GameObject* end = nullptr;
    int bend = 2;
    Color color = Color::white();
    int sortingOrder = 20;
    float frequency = 20;  // new bends per second
    LineRenderer* line = nullptr;

    static Lightning* CreateLightning(int bend, GameObject* start, GameObject* end, Color color);
    void Remove();

protected:
    void Start() override;
    void Update() override;

private:
    std::vector<Vector3> bendPoint;
    double lastTime = -100;
    bool destroing = false;
    Vector3 a, b;
};

// On a particle template: draws at its sorting order and removes itself once every particle is
// gone (its cycle and the longest lifetime, in game time).
class ParticleEffect : public Component {
public:
    int sortingOrder = 10;
    bool killAfterLifetime = true;

protected:
    void Start() override;

private:
    Routine Expire(float seconds);
};

// The win page's fireworks: each time the page shows, once it has settled, the firework sound and
// rockets bursting over the page.
class ShotFirework : public Component {
public:
    std::vector<ParticleSystem*> rockets;

protected:
    void OnEnable() override;

private:
    Routine Fire();
    float Pick(float min, float max);
    std::minstd_rand places{1234};
};
