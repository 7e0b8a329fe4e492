#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Tween.h"
#include "platform/engine/World.h"
#include "utils/GameContext.h"

// The price marker over an available quest's object in the room: a bubble with the price in
// gems, bright when the player can afford it and grey otherwise. A tap buys the object, or shows
// "NeedMoreGems". Every live marker is listed in all.
class CheckMission : public Component, public PointerHandler {
public:
    static std::vector<GameObject*> all;

    // The marker reads the context's profile's gems; a tap too few opens its pages' popup.
    explicit CheckMission(const GameContext& game) : game(game) {}
    const GameContext& game;

    GameObject* onObj = nullptr;
    GameObject* offObj = nullptr;
    SpriteRenderer* onGemCount = nullptr;
    SpriteRenderer* offGemCount = nullptr;
    std::vector<SpriteRenderer*> layer_objs;
    TweenPtr sequence;
    bool isEnable = false;
    std::string questId;
    int gemCount = 0;

    void Initialize(const std::string& _questId, int _gemCount);
    void UpdateCheckMission();
    void GetDecoration();
    static void DestroyAll();
    // Every marker at this scale: they shrink away as the room's page leaves the view.
    static void ScaleAll(float scale);
    // A marker's look: both faces with the price, a collider for taps.
    static GameObject* Build(GameObject* parent, const GameContext& game);

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
    // A swipe that starts on a marker turns the strip's pages as anywhere else on the room.
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    bool HandlesDrag() const override { return true; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Something of the interface lies over the marker at the pointer.
    bool Covered(Vector2 screen) const;
    void SetPrice(int price);
    std::vector<float> restAlpha;  // each renderer's own alpha, for the dimming while pressed
};
