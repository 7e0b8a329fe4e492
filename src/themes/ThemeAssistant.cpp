#include "themes/ThemeAssistant.h"

#include "platform/engine/Engine.h"

ThemeAssistant* ThemeAssistant::main = nullptr;

const std::vector<const char*> ThemeAssistant::defaultEmoji = {
    "🍎", "🍋", "🍇", "🥕", "🌵", "🐳", "🌸", "⭐", "🍄", "🔔", "🎈", "🍀", "🦋", "🍩", "🎲", "🐸", "🌙", "🔥", "💎", "🍉",
};

namespace {
const bool registered = (Engine::OnReset([] { ThemeAssistant::main = nullptr; }), true);

constexpr int pictureHeight = 96;
}  // namespace

void ThemeAssistant::Awake() {
    main = this;
    sprite_Default.clear();
    for (const char* emoji : defaultEmoji) {
        auto picture = TextRenderer::current().Render(emoji, pictureHeight, FontStyle::Emoji);
        auto sprite = std::make_shared<Sprite>();
        sprite->name = emoji;
        sprite->picture = picture;
        sprite_Default.push_back(sprite);
    }
    currentSprites = sprite_Default;
}

void ThemeAssistant::OnDestroy() {
    if (main == this) main = nullptr;
}
