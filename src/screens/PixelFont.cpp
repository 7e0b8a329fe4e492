#include "screens/PixelFont.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Random.h"
#include "themes/ThemeAssistant.h"

void PixelFont::OnEnable() {
    if (!ThemeAssistant::main) return;
    const auto& sprites = ThemeAssistant::main->GetCurrentSprites();
    if (sprites.empty()) return;
    for (int i = 0; i < gameObject->childCount(); ++i)
        if (auto* image = gameObject->GetChild(i)->GetComponent<Image>())
            image->sprite = sprites[static_cast<size_t>(Random::Range(0, static_cast<int>(sprites.size())))];
    Engine::RequestRedraw();
}
