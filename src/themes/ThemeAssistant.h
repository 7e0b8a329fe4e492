#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Picture.h"

// The tile pictures in use: picture c shows tile colour c.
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

    static ThemeAssistant* main;

    std::vector<SpritePtr> sprite_Default;
    std::vector<SpritePtr> currentSprites;
    ThemeSprites currentThemeSprites = ThemeSprites::Default;
    // Holds one full-screen background per background theme, each named after it; one is shown.
    GameObject* themeSkinParent = nullptr;

    // The pictures of a tile theme, drawn the first time they are asked for.
    const std::vector<SpritePtr>& Sprites(ThemeSprites theme);
    // Shows the named background and hides the others.
    void ShowBackground(const std::string& name);

private:
    std::map<ThemeSprites, std::vector<SpritePtr>> drawn;

protected:
    // Renders the Default pictures with the installed text renderer.
    void Awake() override;
    void OnDestroy() override;
};
