#pragma once
#include <array>
#include <functional>
#include <vector>

#include "platform/engine/ScrollRect.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Slider.h"

// The main screen's strip of five full-width pages with its tab bar. The strip snaps to whole
// pages; the selected tab rises and grows.
class NestedScrollManager : public Component, public PointerHandler {
public:
    static constexpr int SIZE = 5;
    static NestedScrollManager* main;

    Scrollbar* scrollbar = nullptr;
    GameObject* contentTr = nullptr;
    Slider* tabSlider = nullptr;
    RectTransform* tabSliderHandle = nullptr;
    std::array<RectTransform*, SIZE> BtnRect{};
    float bottonSize = 0;
    ScrollRect* scrollRect = nullptr;
    std::array<float, SIZE> pos{};
    float distance = 0.25f;
    float curPos = 0;
    float targetPos = 0;
    int targetIndex = 0;
    bool initialize = false;
    // The strip, set up, starts again on its home page (each time it wakes).
    Signal<> restarted;
    // The strip moved: how much of the room's page is in view now, 0 to 1.
    Signal<float> roomInView;
    // Pages filled when they first come into view, by their places; empty once filled.
    std::array<std::function<void()>, SIZE> unfilled{};

    bool IsDrag() const { return isDrag; }
    void TabClick(int n);
    void OnClickCoins();
    Vector3 GetCheckMissonScale() const;
    void OnScrollbarValueChanged(float value);
    float SetPosition();
    void VerticalScrollUp();
    // Eases the tab icons toward their places (or puts them there); true while one still moves.
    bool SetButtonPosition(bool promp);
    void SetContentFitSize();

    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    bool HandlesDrag() const override { return true; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Routine StartUp();
    Routine OnUpdate();
    static float MissionScale(float value);
    bool isDrag = false;
};
