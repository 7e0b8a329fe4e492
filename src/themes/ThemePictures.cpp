#include "themes/ThemePictures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "platform/engine/Image.h"
#include "platform/engine/Text.h"

namespace ThemePictures {
namespace {

// Every set: pictures told apart by their shapes, never by colour alone.
const std::map<std::string, std::vector<std::string>>& Sets() {
    static const std::map<std::string, std::vector<std::string>> sets = {
        {"Default", {"🍎", "🍋", "🍇",    "🥕", "🌵", "🐳", "🌸", "⭐", "🍄", "🔔",
                     "🎈", "🍀", "🦋", "🍩",    "🎲", "🐸", "🌙", "🔥", "💎", "🍉"}},
        {"Fruits", {"🍎", "🍐",    "🍊", "🍋",    "🍌",    "🍉", "🍇",    "🍓", "🫐", "🍒",
                    "🍑", "🥭", "🍍", "🥥", "🥝", "🍅", "🥑", "🍈", "🫒", "🌰"}},
        {"Dessert", {"🍦", "🍧", "🍨", "🍩", "🍪",    "🎂",    "🍰",    "🧁", "🥧", "🍫",
                     "🍬", "🍭", "🍮", "🍯", "🥐", "🧇", "🥞", "🍡",    "🍿", "🥨"}},
        {"Animal", {"🐶",    "🐱", "🐭", "🐹", "🐰", "🦊", "🐻", "🐼", "🐨", "🐯",
                    "🦁", "🐮", "🐷", "🐸", "🐵", "🐔",    "🐧", "🐦", "🐤", "🦉"}},
        {"Toy", {"🧸", "🪀", "🪁", "🎈", "🎲", "🧩", "🪆", "🎯", "🎮",    "🚂",
                 "🪅", "🛼", "🏀",    "⚽", "🎨", "🥁", "🎺",    "🚀", "🪄", "🎠"}},
        // Flags with designs of their own: no two are the same pattern in other colours.
        {"Flag", {"🇺🇸", "🇬🇧", "🇯🇵", "🇰🇷", "🇨🇦", "🇧🇷", "🇨🇭", "🇸🇪", "🇩🇪", "🇫🇷",
                  "🇬🇷", "🇹🇷", "🇮🇳", "🇿🇦", "🇨🇳", "🇮🇱", "🇳🇵", "🇯🇲", "🇧🇹", "🇰🇪"}},
        {"Alphabet", {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J",
                      "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T"}},
        {"Numbers", {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
                     "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"}},
    };
    return sets;
}

bool IsTextTheme(const std::string& theme) {
    return theme == "Alphabet" || theme == "Numbers";
}

constexpr int PictureSize = 96;

// A soft rounded square of colour carrying a bold white character.
Picture LetterPicture(const std::string& glyph, Color colour) {
    Picture p(PictureSize, PictureSize);
    const float r = 22;
    for (int y = 0; y < PictureSize; ++y)
        for (int x = 0; x < PictureSize; ++x) {
            float cx = std::clamp(x + 0.5f, r, PictureSize - r),
                  cy = std::clamp(y + 0.5f, r, PictureSize - r);
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r;
            float cover = std::clamp(0.5f - d, 0.f, 1.f);
            Color c = colour * (1 - 0.18f * y / PictureSize);  // a little darker at the bottom
            p.at(x, y) = Picture::Pack(c.WithAlpha(cover));
        }
    auto text = TextRenderer::current().Render(glyph, glyph.size() > 1 ? 50 : 64, FontStyle::Bold);
    int w = std::min(text->width, PictureSize - 8), h = text->height * w / std::max(1, text->width);
    // The renderer draws white; this is where a letter picture gets its white glyph.
    p.Blit(*text, (PictureSize - w) / 2, (PictureSize - h) / 2, w, h);
    return p;
}

Color LetterColour(size_t i) {
    static const Color colours[] = {Color::Hex(0xEF5B5B), Color::Hex(0xFF9F43), Color::Hex(0xF4C430),
                                    Color::Hex(0x4CC36B), Color::Hex(0x2EC4B6), Color::Hex(0x4C9BEF),
                                    Color::Hex(0x7C6CF2), Color::Hex(0xD46CE0), Color::Hex(0x8D6E63),
                                    Color::Hex(0x5D6D7E)};
    return colours[i % 10];
}

struct Backdrop {
    Color top, bottom;
    std::vector<std::string> motifs;
};

const std::map<std::string, Backdrop>& Backdrops() {
    static const std::map<std::string, Backdrop> list = {
        {"Default", {Color::Hex(0x8FD8F2), Color::Hex(0xB7A2FF), {"✨", "⭐", "💫"}}},
        {"Baking", {Color::Hex(0xFFE8C7), Color::Hex(0xF6B48F), {"🧁", "🥐", "🍪"}}},
        {"Forest", {Color::Hex(0xA7DFA0), Color::Hex(0x3F8F5A), {"🌲", "🍄", "🌿"}}},
        {"Vine", {Color::Hex(0xDDF5B8), Color::Hex(0x8CC66B), {"🍇", "🍃", "🌱"}}},
        {"Room", {Color::Hex(0xF3E3CF), Color::Hex(0xC9A27E), {"🪴", "🖼️", "🛋️"}}},
        {"Majong", {Color::Hex(0x3E9C6E), Color::Hex(0x1D5C43), {"🀄", "🎋", "🏮"}}},
        {"Sky", {Color::Hex(0x9ED8FF), Color::Hex(0xEAF6FF), {"☁️", "🕊️", "🎈"}}},
        {"Space", {Color::Hex(0x1B1F4A), Color::Hex(0x5B2A86), {"⭐", "🪐", "🌙"}}},
        {"Jungle", {Color::Hex(0x2E8B57), Color::Hex(0x14594F), {"🌴", "🦜", "🐒"}}},
        {"Spring", {Color::Hex(0xFFD1E3), Color::Hex(0xC8F2C2), {"🌸", "🌷", "🦋"}}},
    };
    return list;
}

}  // namespace

const std::vector<std::string>& TileThemes() {
    static const std::vector<std::string> names = {"Default", "Fruits", "Dessert",  "Animal",
                                                   "Toy",     "Flag",   "Alphabet", "Numbers"};
    return names;
}

const std::vector<std::string>& BackgroundThemes() {
    static const std::vector<std::string> names = {"Default", "Baking", "Forest", "Vine",   "Room",
                                                   "Majong",  "Sky",    "Space",  "Jungle", "Spring"};
    return names;
}

const std::vector<std::string>& Symbols(const std::string& theme) {
    auto it = Sets().find(theme);
    return it == Sets().end() ? Sets().at("Default") : it->second;
}

std::vector<SpritePtr> TileSet(const std::string& theme) {
    const std::string name = Sets().count(theme) ? theme : "Default";
    std::vector<SpritePtr> set;
    const auto& symbols = Symbols(name);
    for (size_t i = 0; i < symbols.size(); ++i) {
        Picture p = IsTextTheme(name)
                        ? LetterPicture(symbols[i], LetterColour(i))
                        : Picture(*TextRenderer::current().Render(symbols[i], PictureSize, FontStyle::Emoji));
        set.push_back(Sprite::Make(name + "_" + std::to_string(i), std::move(p), PictureSize));
    }
    return set;
}

namespace {
const Backdrop& LookOf(const std::string& theme) {
    auto it = Backdrops().find(theme);
    return it == Backdrops().end() ? Backdrops().at("Default") : it->second;
}

SpritePtr Sky(const std::string& theme) {
    const Backdrop& look = LookOf(theme);
    Picture gradient(4, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 4; ++x)
            gradient.at(x, y) = Picture::Pack(Mathf::Lerp(look.top, look.bottom, y / 255.f));
    return Sprite::Make(theme + " sky", std::move(gradient));
}

Text* Motif(GameObject* parent, const std::string& emoji, int size, float alpha) {
    auto* t = parent->AddComponent<Text>();
    t->text = emoji;
    t->style = FontStyle::Emoji;
    t->fontSize = size;
    t->bestFit = false;
    t->color = Color::white().WithAlpha(alpha);
    return t;
}
}  // namespace

GameObject* BackgroundPreview(const std::string& theme, GameObject* parent) {
    const Backdrop& look = LookOf(theme);
    GameObject* root = GameObject::Create("Preview", parent);
    root->AddComponent<RectTransform>()->Stretch();
    auto* image = root->AddComponent<Image>();
    image->sprite = Sky(theme);
    image->raycastTarget = false;
    // The first motif large in the middle, the others small in two corners.
    const Vector2 anchors[] = {{0.5f, 0.45f}, {0.22f, 0.82f}, {0.8f, 0.18f}};
    const float sizes[] = {0.42f, 0.2f, 0.2f};
    Vector2 box = parent->GetComponent<RectTransform>()->sizeDelta;
    float side = std::min(box.x, box.y > 0 ? box.y : box.x);
    for (size_t i = 0; i < 3; ++i) {
        GameObject* m = GameObject::Create("Motif", root);
        float size = side * sizes[i];
        m->AddComponent<RectTransform>()->Anchor(anchors[i], {0, 0}, {size * 1.3f, size * 1.2f});
        Motif(m, look.motifs[i % look.motifs.size()], static_cast<int>(size), 1);
    }
    return root;
}

GameObject* BuildBackground(const std::string& theme, GameObject* parent) {
    auto it = Backdrops().find(theme);
    const Backdrop& look = LookOf(theme);
    GameObject* root = GameObject::Create(it == Backdrops().end() ? "Default" : theme, parent);
    root->AddComponent<RectTransform>()->Stretch();
    auto* image = root->AddComponent<Image>();
    image->sprite = Sky(theme);
    image->raycastTarget = false;
    // A loose grid with jitter keeps the motifs sparse and never bunched.
    std::minstd_rand rng(static_cast<unsigned>(std::hash<std::string>{}(theme)));
    std::uniform_real_distribution<float> jitter(-60, 60), turn(-20, 20);
    int n = 0;
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 4; ++col) {
            GameObject* m = GameObject::Create("Motif", root);
            float x = 135 + col * 270 + (row % 2) * 135 + jitter(rng), y = 140 + row * 280 + jitter(rng);
            m->AddComponent<RectTransform>()->Anchor({0, 0}, {x, y}, {150, 150});
            m->transform.localEulerAngles.z = turn(rng);
            Motif(m, look.motifs[static_cast<size_t>(n++) % look.motifs.size()], 96, 0.22f);
        }
    return root;
}

}  // namespace ThemePictures
