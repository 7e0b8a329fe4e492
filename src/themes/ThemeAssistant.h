#pragma once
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
    // The Default set: twenty emoji that differ in shape as well as in colour, so no two tiles
    // depend on colour vision to be told apart.
    static const std::vector<const char*> defaultEmoji;

    std::vector<SpritePtr> sprite_Default;
    std::vector<SpritePtr> currentSprites;
    ThemeSprites currentThemeSprites = ThemeSprites::Default;

  protected:
    // Renders the Default pictures with the installed text renderer.
    void Awake() override;
    void OnDestroy() override;
};
