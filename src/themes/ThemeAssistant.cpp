#include "themes/ThemeAssistant.h"

#include <strings.h>

#include "board/Slot.h"
#include "platform/engine/Engine.h"
#include "profile/TarselPrefs.h"
#include "themes/ThemeBGItem.h"
#include "themes/ThemePictures.h"
#include "themes/ThemeTileItem.h"

using Pellic::Utils::EnumMembers;
using Pellic::Utils::EnumName;

ThemeAssistant* ThemeAssistant::main = nullptr;

namespace {
const bool registered = (Engine::OnReset([] { ThemeAssistant::main = nullptr; }), true);

// Only member names count: a number or anything else stored there is no theme.
template <typename E>
E ByName(const std::string& name) {
    for (auto& [member, text] : EnumMembers<E>::list)
        if (strcasecmp(name.c_str(), text) == 0) return member;
    return E::Default;
}
}  // namespace

ThemeAssistant::ThemeSprites ThemeAssistant::SpritesByName(const std::string& name) {
    return ByName<ThemeSprites>(name);
}

ThemeAssistant::ThemeBG ThemeAssistant::BGByName(const std::string& name) {
    return ByName<ThemeBG>(name);
}

void ThemeAssistant::Awake() {
    main = this;
    sprite_Default = GetThemeSprites(ThemeSprites::Default);
    currentSprites = sprite_Default;
}

void ThemeAssistant::Start() {
    SetThemeSprites(TarselPrefs::GetString(keyCurrentThemeSprites, "Default"));
    ThemeTileItem::selectedTheme = EnumName(currentThemeSprites);
    SetThemeBG(TarselPrefs::GetString(keyCurrentThemeBG, "Default"));
    ThemeBGItem::selectedBG = EnumName(currentThemeBG);
}

void ThemeAssistant::OnDestroy() {
    if (main == this) main = nullptr;
}

const std::vector<SpritePtr>& ThemeAssistant::GetThemeSprites(ThemeSprites theme) {
    static const std::vector<SpritePtr> none;
    const auto& names = ThemePictures::TileThemes();
    auto index = static_cast<size_t>(theme);
    if (index >= names.size()) return none;
    auto found = themePictures.find(theme);
    if (found != themePictures.end()) return found->second;
    return themePictures[theme] = ThemePictures::TileSet(names[index]);
}

SpritePtr ThemeAssistant::SpriteOf(int color_id) const {
    auto index = static_cast<size_t>(color_id);
    if (color_id < 0) return nullptr;
    if (index < currentSprites.size()) return currentSprites[index];
    return index < sprite_Default.size() ? sprite_Default[index] : nullptr;
}

void ThemeAssistant::SetThemeSprites(ThemeSprites theme) {
    currentThemeSprites = theme;
    currentSprites = GetThemeSprites(theme);
    RefreshAllSlotSprite();
    TarselPrefs::SetString(keyCurrentThemeSprites, EnumName(theme));
}

void ThemeAssistant::SetThemeSprites(const std::string& name) {
    SetThemeSprites(SpritesByName(name));
}

void ThemeAssistant::SetThemeBG(ThemeBG bg) {
    currentThemeBG = bg;
    std::string name = EnumName(bg);
    if (themeSkinParent)
        for (auto& child : themeSkinParent->children()) child->SetActive(child->name == name);
    TarselPrefs::SetString(keyCurrentThemeBG, name);
}

void ThemeAssistant::SetThemeBG(const std::string& name) {
    SetThemeBG(BGByName(name));
}

void ThemeAssistant::RefreshAllSlotSprite() {
    for (auto& [place, slot] : Slot::all) slot->SetColorId(slot->color_id);
}
