#include "screens/IPhoneX.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"

void IPhoneX::OnEnable() {
    auto* rt = GetComponent<RectTransform>();
    if (applied || !rt || Application::safeAreaInset <= 0) return;
    const float inset = std::max(margin, Application::safeAreaInset);
    if (fit == Fit::Shrink) {
        rt->sizeDelta.y -= inset;
        rt->anchoredPosition.y -= inset * rt->pivot.y;  // the bottom edge stays
    } else {
        rt->anchoredPosition.y -= inset;
    }
    applied = true;
    Engine::RequestRedraw();
}
