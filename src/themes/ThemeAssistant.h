#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Picture.h"
#include "utils/EnumCommon.h"

// The themes in use: the tile pictures (picture c shows tile colour c) and the background behind
// the board. Both choices are stored and restored at every start.
class ThemeAssistant : public Component {
public:
    enum class ThemeSprites : int {
        Default = 0,
        Fruits = 1,
        Dessert = 2,
        Animal = 3,
        Toy = 4,
        Flag = 5,
        Alphabet = 6,
        Numbers = 7
    };
    enum class ThemeBG : int {
        Default = 0,
        Baking = 1,
        Forest = 2,
        Vine = 3,
        Room = 4,
        Majong = 5,
        Sky = 6,
        Space = 7,
        Jungle = 8,
        Spring = 9
    };

    static constexpr const char* keyCurrentThemeSprites = "pf_current_theme";
    static constexpr const char* keyCurrentThemeBG = "pf_current_bg";

    // The picture sets of the tile themes; a theme without one here is drawn when first asked for,
    // the one in use too: the first pages need none of them.
    std::map<ThemeSprites, std::vector<SpritePtr>> themePictures;
    // Holds one full-screen background per background theme, each named after it; one is shown.
    GameObject* themeSkinParent = nullptr;

    const std::vector<SpritePtr>& CurrentSprites() { return GetThemeSprites(currentThemeSprites); }
    const std::vector<SpritePtr>& GetCurrentSprites() { return CurrentSprites(); }
    ThemeSprites CurrentThemeSprites() const { return currentThemeSprites; }
    ThemeBG CurrentThemeBG() const { return currentThemeBG; }
    // The pictures of a tile theme, drawn the first time they are asked for; empty for a value that
    // names no theme.
    const std::vector<SpritePtr>& GetThemeSprites(ThemeSprites theme);
    // The picture of tile colour index in a tile theme, drawn alone the first time it is asked for
    // (the themes pages show a few of every set); none past the set's end or for no theme.
    SpritePtr ThemePicture(ThemeSprites theme, size_t index);
    // The picture of a tile colour in the set in use. A colour the set has no picture for takes
    // the Default set's picture, so a short set never leaves a tile blank or reads past its end.
    SpritePtr SpriteOf(int color_id);

    // Uses the theme, gives every tile on the board its new picture and stores the choice.
    void SetThemeSprites(ThemeSprites theme);
    void SetThemeSprites(const std::string& name);
    // Shows the background and stores the choice.
    void SetThemeBG(ThemeBG bg);
    void SetThemeBG(const std::string& name);
    // Every tile on the board takes its picture again from the set in use.
    void RefreshAllSlotSprite();

    // A name to a member without regard to case; a name of no member gives Default.
    static ThemeSprites SpritesByName(const std::string& name);
    static ThemeBG BGByName(const std::string& name);

protected:
    // Restores the stored choices once the scene, with its backgrounds, is built.
    void Start() override;

private:
    // Pictures drawn alone, of sets not drawn whole; drawing the whole set takes them in.
    std::map<std::pair<ThemeSprites, size_t>, SpritePtr> loosePictures;
    ThemeSprites currentThemeSprites = ThemeSprites::Default;
    ThemeBG currentThemeBG = ThemeBG::Default;
};

template <>
struct Pellic::Utils::EnumMembers<ThemeAssistant::ThemeSprites> {
    using T = ThemeAssistant::ThemeSprites;
    static constexpr std::pair<T, const char*> list[] = {
        {T::Default, "Default"}, {T::Fruits, "Fruits"}, {T::Dessert, "Dessert"},   {T::Animal, "Animal"},
        {T::Toy, "Toy"},         {T::Flag, "Flag"},     {T::Alphabet, "Alphabet"}, {T::Numbers, "Numbers"}};
};

template <>
struct Pellic::Utils::EnumMembers<ThemeAssistant::ThemeBG> {
    using T = ThemeAssistant::ThemeBG;
    static constexpr std::pair<T, const char*> list[] = {
        {T::Default, "Default"}, {T::Baking, "Baking"}, {T::Forest, "Forest"}, {T::Vine, "Vine"},
        {T::Room, "Room"},       {T::Majong, "Majong"}, {T::Sky, "Sky"},       {T::Space, "Space"},
        {T::Jungle, "Jungle"},   {T::Spring, "Spring"}};
};
