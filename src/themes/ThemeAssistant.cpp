#include "themes/ThemeAssistant.h"

#include <strings.h>

#include "board/Slot.h"
#include "profile/TarselPrefs.h"
#include "themes/ThemeBGItem.h"
#include "themes/ThemePictures.h"
#include "themes/ThemeTileItem.h"

using Pellic::Utils::EnumMembers;
using Pellic::Utils::EnumName;

namespace {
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

void ThemeAssistant::Start() {
    SetThemeSprites(TarselPrefs::GetString(keyCurrentThemeSprites, "Default"));
    ThemeTileItem::selectedTheme = EnumName(currentThemeSprites);
    SetThemeBG(TarselPrefs::GetString(keyCurrentThemeBG, "Default"));
    ThemeBGItem::selectedBG = EnumName(currentThemeBG);
}

const std::vector<SpritePtr>& ThemeAssistant::GetThemeSprites(ThemeSprites theme) {
    static const std::vector<SpritePtr> none;
    const auto& names = ThemePictures::TileThemes();
    auto index = static_cast<size_t>(theme);
    if (index >= names.size()) return none;
    auto found = themePictures.find(theme);
    if (found != themePictures.end()) return found->second;
    std::vector<SpritePtr> set;
    for (size_t i = 0; i < ThemePictures::Symbols(names[index]).size(); ++i) {
        auto loose = loosePictures.extract({theme, i});
        set.push_back(loose ? std::move(loose.mapped()) : ThemePictures::TilePicture(names[index], i));
    }
    return themePictures[theme] = std::move(set);
}

SpritePtr ThemeAssistant::ThemePicture(ThemeSprites theme, size_t index) {
    if (auto set = themePictures.find(theme); set != themePictures.end())
        return index < set->second.size() ? set->second[index] : nullptr;
    const auto& names = ThemePictures::TileThemes();
    auto name = static_cast<size_t>(theme);
    if (name >= names.size() || index >= ThemePictures::Symbols(names[name]).size()) return nullptr;
    SpritePtr& picture = loosePictures[{theme, index}];
    if (!picture) picture = ThemePictures::TilePicture(names[name], index);
    return picture;
}

SpritePtr ThemeAssistant::SpriteOf(int color_id) {
    auto index = static_cast<size_t>(color_id);
    if (color_id < 0) return nullptr;
    if (const auto& current = CurrentSprites(); index < current.size()) return current[index];
    const auto& fallback = GetThemeSprites(ThemeSprites::Default);
    return index < fallback.size() ? fallback[index] : nullptr;
}

void ThemeAssistant::SetThemeSprites(ThemeSprites theme) {
    currentThemeSprites = theme;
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
