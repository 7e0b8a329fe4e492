#include "play_ui/CoinBubble.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "play_ui/UIEffects.h"
#include "services/AudioAssistant.h"
#include "utils/ContentAssistant.h"
#include "utils/Utils.h"

namespace {
Vector2 CanvasPoint(GameObject* o) {
    auto* rt = o ? o->GetComponent<RectTransform>() : nullptr;
    return rt ? rt->LocalToCanvas({0, 0}) : Vector2{};
}

// Calls what waits for the coins the first time one of them lands.
void CallOnce(const std::shared_ptr<std::function<void()>>& landed) {
    if (!landed || !*landed) return;
    auto call = std::move(*landed);
    *landed = nullptr;
    call();
}
}  // namespace

void CoinBubble::Bubbling(GameObject* start, int count, GameObject* target, std::function<void()> landed) {
    AudioAssistant::Shot("GoldCoins");
    auto once = std::make_shared<std::function<void()>>(std::move(landed));
    if (count <= 0 || !ContentAssistant::main) return CallOnce(once);
    // Coins held up on the way (their layer hidden) still count as landed in the end.
    Tweens::DelayedCall(longestFlight, [once] { CallOnce(once); })->SetRealtime();
    int coins = std::min(count, maxCreation);
    Vector2 from = CanvasPoint(start);
    for (int i = 0; i < coins; ++i) {
        auto* coin = ContentAssistant::main->GetItem<CoinBubble>("CoinBubble", UIEffects::uiSlot);
        if (!coin) return CallOnce(once);
        coin->landed = once;
        coin->target = target ? target : UIEffects::targetCoin;
        if (auto* rt = coin->GetComponent<RectTransform>()) {
            rt->anchorMin = rt->anchorMax = {0, 0};
            auto* layer = UIEffects::uiSlot ? UIEffects::uiSlot->GetComponent<RectTransform>() : nullptr;
            Rect area = layer ? layer->CanvasRect() : Rect{};
            rt->anchoredPosition = from - Vector2{area.x, area.y};
        }
    }
}

void CoinBubble::Start() {
    transform().localScale = Vector3::one();
    StartRoutine(Fly());
}

Routine CoinBubble::Fly() {
    auto* rt = GetComponent<RectTransform>();
    Vector2 start = rt->anchoredPosition;
    Vector2 goal = CanvasPoint(target) - CanvasPoint(gameObject) + start;
    float distance = std::max(1.f, (goal - start).magnitude() / pixelsPerUnit);
    float speed = Random::Range(5.f, 10.f) / distance;
    Vector2 dir = (goal - start) / std::max(1.f, (goal - start).magnitude());
    Vector2 side = Vector2{-dir.y, dir.x} * ((goal - start).magnitude() * Random::Range(0.1f, 0.2f));
    if (Random::value() < 0.5f) side = side * -1;
    float t = 0;
    while (t < 1) {
        t += Time::deltaTime * speed;
        Vector2 now =
            CanvasPoint(target) - CanvasPoint(gameObject) + rt->anchoredPosition;  // follows a moving target
        float k = std::clamp(Pellic::Utils::EasingFunctions::easeInOutQuad(t), 0.f, 1.f);
        rt->anchoredPosition = start + (now + side * std::sin(Mathf::PI * t) - start) * k;
        co_await NextFrame();
    }
    CallOnce(landed);
    GameObject::Destroy(gameObject);
}
