#include "themes/ThemeAssistant.h"

#include "platform/engine/Engine.h"
#include "themes/ThemePictures.h"

ThemeAssistant* ThemeAssistant::main = nullptr;

namespace {
const bool registered = (Engine::OnReset([] { ThemeAssistant::main = nullptr; }), true);
}  // namespace

void ThemeAssistant::Awake() {
    main = this;
    sprite_Default = Sprites(ThemeSprites::Default);
    currentSprites = Sprites(currentThemeSprites);
}

void ThemeAssistant::OnDestroy() {
    if (main == this) main = nullptr;
}

const std::vector<SpritePtr>& ThemeAssistant::Sprites(ThemeSprites theme) {
    auto found = drawn.find(theme);
    if (found != drawn.end()) return found->second;
    const auto& names = ThemePictures::TileThemes();
    auto index = static_cast<size_t>(theme);
    return drawn[theme] = ThemePictures::TileSet(index < names.size() ? names[index] : "Default");
}

void ThemeAssistant::ShowBackground(const std::string& name) {
    if (!themeSkinParent) return;
    for (auto& child : themeSkinParent->children()) child->SetActive(child->name == name);
}
