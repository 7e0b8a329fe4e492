#include "screens/IPhoneX.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"

void IPhoneX::OnEnable() {
    auto* rt = GetComponent<RectTransform>();
    if (applied || !rt || Application::safeAreaInset <= 0) return;
    rt->anchoredPosition.y -= std::max(margin, Application::safeAreaInset);
    applied = true;
    Engine::RequestRedraw();
}
