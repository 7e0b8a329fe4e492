#include "screens/NestedScrollManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "screens/ScrollScript.h"

NestedScrollManager* NestedScrollManager::main = nullptr;

namespace {
const bool registered = (Engine::OnReset([] { NestedScrollManager::main = nullptr; }), true);
// The drag movement that turns a page even when the drag stayed within half a page.
constexpr float FlickPixels = 18;
// How near the strip and the tab icons come to where they go before they rest there.
constexpr float Settled = 1e-4f;
}  // namespace

void NestedScrollManager::Awake() {
    main = this;
}

void NestedScrollManager::OnDestroy() {
    if (main == this) main = nullptr;
}

void NestedScrollManager::Start() {
    StartRoutine(StartUp());
}

void NestedScrollManager::OnEnable() {
    StartRoutine(OnUpdate());
}

Routine NestedScrollManager::StartUp() {
    initialize = false;
    scrollRect = GetComponent<ScrollRect>();
    distance = 0.25f;
    for (int i = 0; i < SIZE; ++i) pos[static_cast<size_t>(i)] = 0.25f * static_cast<float>(i);
    co_await WaitUntil([this] { return BtnRect[0] && BtnRect[0]->CanvasRect().width > 0; });
    bottonSize = BtnRect[0]->CanvasRect().width;
    if (tabSliderHandle) tabSliderHandle->sizeDelta.x = bottonSize;
    if (tabSlider)
        if (auto* rt = tabSlider->GetComponent<RectTransform>()) rt->sizeDelta.x = 4 * bottonSize;
    if (scrollbar) scrollbar->onValueChanged.push_back([this](float v) { OnScrollbarValueChanged(v); });
    initialize = true;
    StartRoutine(OnUpdate());
}

Routine NestedScrollManager::OnUpdate() {
    if (!initialize) co_return;
    restarted.Emit();
    if (tabSlider) tabSlider->SetValue(0.5f);
    if (scrollbar) scrollbar->SetValue(0.5f);
    TabClick(2);
    SetButtonPosition(true);
    SetContentFitSize();
    co_await NextFrame();
    while (true) {
        bool moving = isDrag || Time::realtimeSinceStartup < 0.1;
        if (scrollbar) {
            if (tabSlider) tabSlider->SetValue(scrollbar->value());
            float gap = targetPos - scrollbar->value();
            // Close enough is there: the strip comes to rest instead of creeping for ever.
            if (!isDrag)
                scrollbar->SetValue(std::fabs(gap) < Settled ? targetPos : scrollbar->value() + gap * 0.1f);
            moving = moving || std::fabs(gap) >= Settled;
        }
        if (Time::realtimeSinceStartup >= 0.1) moving = SetButtonPosition(false) || moving;
        if (moving) {
            co_await NextFrame();
            continue;
        }
        int restingIndex = targetIndex;
        co_await WaitUntil([this, restingIndex] {
            return isDrag || targetIndex != restingIndex || (scrollbar && scrollbar->value() != targetPos);
        });
    }
}

float NestedScrollManager::SetPosition() {
    float value = scrollbar ? scrollbar->value() : 0;
    for (int i = 0; i < SIZE; ++i) {
        float p = pos[static_cast<size_t>(i)];
        if (p - 0.125f < value && value < p + 0.125f) {
            targetIndex = i;
            return p;
        }
    }
    return 0;
}

void NestedScrollManager::OnBeginDrag(const PointerEvent&) {
    curPos = SetPosition();
}

void NestedScrollManager::OnDrag(const PointerEvent&) {
    isDrag = true;
}

void NestedScrollManager::OnEndDrag(const PointerEvent& e) {
    isDrag = false;
    targetPos = SetPosition();
    if (scrollRect && !scrollRect->horizontal) return;
    if (curPos == targetPos) {
        float dx = e.delta.x;
        if (dx > FlickPixels && curPos - distance >= 0) {
            targetPos = curPos - distance;
            --targetIndex;
        } else if (dx < -FlickPixels && curPos + distance <= 1.01f) {
            targetPos = curPos + distance;
            ++targetIndex;
        }
    }
    VerticalScrollUp();
}

void NestedScrollManager::TabClick(int n) {
    curPos = SetPosition();
    targetIndex = std::clamp(n, 0, SIZE - 1);
    targetPos = pos[static_cast<size_t>(targetIndex)];
    VerticalScrollUp();
}

void NestedScrollManager::OnClickCoins() {
    if (targetIndex != 0) TabClick(0);
}

void NestedScrollManager::VerticalScrollUp() {
    if (!contentTr) return;
    for (int i = 0; i < SIZE && i < contentTr->childCount(); ++i) {
        GameObject* page = contentTr->GetChild(i);
        float p = pos[static_cast<size_t>(i)];
        if (!page->GetComponent<ScrollScript>() || p == curPos || p != targetPos) continue;
        if (page->childCount() > 1)
            if (auto* bar = page->GetChild(1)->GetComponent<Scrollbar>()) bar->SetValue(1);
    }
}

bool NestedScrollManager::SetButtonPosition(bool promp) {
    bool moving = false;
    for (int i = 0; i < SIZE; ++i) {
        RectTransform* button = BtnRect[static_cast<size_t>(i)];
        if (!button || button->gameObject->childCount() < 2) continue;
        bool selected = i == targetIndex;
        GameObject* icon = button->gameObject->GetChild(0);
        auto* iconRect = icon->GetComponent<RectTransform>();
        Vector2 place{0, selected ? 40.f : 0.f};
        Vector3 scale = selected ? Vector3{1.2f, 1.2f, 1} : Vector3::one();
        if (promp) {
            if (iconRect) iconRect->anchoredPosition = place;
            icon->transform.localScale = scale;
        } else {
            Vector3 grow = scale - icon->transform.localScale;
            bool there = std::fabs(grow.x) < Settled && std::fabs(grow.y) < Settled;
            if (iconRect) {
                Vector2 rise = place - iconRect->anchoredPosition;
                there = there && rise.magnitude() < 0.5f;
                iconRect->anchoredPosition = there ? place : iconRect->anchoredPosition + rise * 0.25f;
            }
            icon->transform.localScale = there ? scale : icon->transform.localScale + grow * 0.25f;
            moving = moving || !there;
        }
        button->gameObject->GetChild(1)->SetActive(selected);
    }
    return moving;
}

void NestedScrollManager::SetContentFitSize() {
    if (!contentTr) return;
    for (auto& page : contentTr->children())
        if (auto* rt = page->GetComponent<RectTransform>()) rt->sizeDelta.x = 5 * bottonSize;
}

float NestedScrollManager::MissionScale(float value) {
    return std::clamp(1 - 4 * std::fabs(value - 0.25f), 0.f, 1.f);
}

void NestedScrollManager::OnScrollbarValueChanged(float value) {
    for (int i = 0; i < SIZE; ++i) {
        auto& fill = unfilled[static_cast<size_t>(i)];
        if (fill && std::fabs(value - pos[static_cast<size_t>(i)]) < distance) std::exchange(fill, nullptr)();
    }
    roomInView.Emit(MissionScale(value));
}

Vector3 NestedScrollManager::GetCheckMissonScale() const {
    if (!initialize || !scrollbar) return Vector3::zero();
    float s = MissionScale(scrollbar->value());
    return {s, s, s};
}
