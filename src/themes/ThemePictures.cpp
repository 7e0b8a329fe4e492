#include "themes/ThemePictures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "platform/engine/Image.h"
#include "platform/engine/Text.h"
#include "screens/ScreenOrientationMask.h"

namespace ThemePictures {
namespace {

// Every set: pictures told apart by their shapes, never by colour alone, and far enough apart at a
// glance, in every kind of colour vision, to pass the likeness check of the tests.
const std::map<std::string, std::vector<std::string>>& Sets() {
    static const std::map<std::string, std::vector<std::string>> sets = {
        {"Default", {"🍎", "🍋", "🍇",    "🥕", "🌵", "🐳", "🚗", "🐢", "🍄", "🔔",
                     "🎈", "🍀", "🦋", "🍩",    "🎲", "🐸", "🌙", "🔥", "💎", "🍉"}},
        {"Fruits", {"🍎", "🥜", "🍊", "🍋",    "🍌",    "🍉", "🍇",    "🍓",    "🫐", "🍒",
                    "🍆", "🥒", "🍍", "🥥", "🥝", "🌽", "🥑", "🥕", "🫒", "🌰"}},
        {"Dessert", {"🍦", "🍧", "🍨", "🍩", "🍪",    "🍓",    "🍹",    "🧁", "🥧", "🍫",
                     "🍬", "🍭", "🍮", "🍯", "🥐", "🧇", "🥞", "🍡",    "🍿", "🥨"}},
        {"Animal", {"🐶",    "🐙", "🐳", "🐹", "🐰", "🦊", "🐻", "🐼", "🐨",    "🐯",
                    "🦁", "🐮", "🐷", "🐸", "🐵", "🐔",    "🐧", "🐦", "🦋", "🦉"}},
        {"Toy", {"🧸", "🪀", "🪁", "🎈", "🎲", "🧩", "🪆", "🎯", "🎮",    "🚂",
                 "🪅", "🛼", "🏀",    "⚽", "🎨", "🥁", "🎺",    "🚀", "🪄", "🎠"}},
        // Flags with designs of their own: no two are the same pattern in other colours.
        {"Flag", {"🇺🇸", "🇬🇧", "🇯🇵", "🇰🇷", "🇨🇦", "🇧🇷", "🇨🇭", "🇸🇪", "🇩🇪", "🇫🇷",
                  "🇬🇷", "🇺🇦", "🇮🇳", "🇿🇦", "🇫🇮", "🇮🇱", "🇳🇵", "🇯🇲", "🇧🇹", "🇰🇪"}},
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

// A letter tile's look: one of twenty colours (the second ten pale, carrying a dark glyph) on a
// rounded square or a disc. Chosen per character so that look-alike characters (D and O, 6 and 8)
// never also share a colour or a shape.
struct LetterStyle {
    int colour;
    bool disc;
};

Color LetterColour(int index) {
    static const Color colours[] = {
        Color::Hex(0xEF5B5B), Color::Hex(0xFF9F43), Color::Hex(0xF4C430), Color::Hex(0x4CC36B),
        Color::Hex(0x2EC4B6), Color::Hex(0x4C9BEF), Color::Hex(0x7C6CF2), Color::Hex(0xD46CE0),
        Color::Hex(0x8D6E63), Color::Hex(0x5D6D7E), Color::Hex(0xFFD6E0), Color::Hex(0xFFE8A3),
        Color::Hex(0xC9F2C7), Color::Hex(0xBDE6FF), Color::Hex(0xE4D4FF), Color::Hex(0xFFFFFF),
        Color::Hex(0xFFC9A8), Color::Hex(0xB8F0EA), Color::Hex(0xF2C4F5), Color::Hex(0xDCE3E8)};
    return colours[index % 20];
}

LetterStyle StyleOf(const std::string& theme, size_t i) {
    // Index s stands for colour s % 20, on a disc from 20 on.
    static const int alphabet[] = {13, 29, 14, 35, 19, 1, 20, 12, 5, 28, 11, 15, 9, 2, 18, 6, 8, 16, 10, 17};
    static const int numbers[] = {16, 35, 7, 18, 28, 0, 5, 11, 24, 29, 13, 9, 20, 19, 8, 14, 3, 22, 15, 6};
    // Picked as a pointer: g++ 12 under -fsanitize=undefined misreads an index into the
    // conditional of the two arrays themselves, and every letter came out in one style.
    const int* table = theme == "Numbers" ? numbers : alphabet;
    const int style = table[i % 20];
    return {style % 20, style >= 20};
}

// A soft rounded square (or disc) of colour carrying a bold character.
Picture LetterPicture(const std::string& glyph, LetterStyle style) {
    Picture p(PictureSize, PictureSize);
    const float r = style.disc ? 47 : 22;
    const Color colour = LetterColour(style.colour);
    for (int y = 0; y < PictureSize; ++y)
        for (int x = 0; x < PictureSize; ++x) {
            float cx = std::clamp(x + 0.5f, r, PictureSize - r),
                  cy = std::clamp(y + 0.5f, r, PictureSize - r);
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r;
            float cover = std::clamp(0.5f - d, 0.f, 1.f);
            Color c = colour * (1 - 0.18f * y / PictureSize);  // a little darker at the bottom
            p.at(x, y) = Picture::Pack(c.WithAlpha(cover));
        }
    Picture text = *TextRenderer::current().Render(glyph, glyph.size() > 1 ? 76 : 80, FontStyle::Bold);
    // The renderer draws white: pale tiles get a dark glyph instead.
    if (style.colour >= 10)
        for (uint32_t& pixel : text.pixels)
            pixel = Picture::Pack(Color::Hex(0x3A3150).WithAlpha(Picture::Unpack(pixel).a));
    int w = std::min(text.width, PictureSize - 8), h = text.height * w / std::max(1, text.width);
    p.Blit(text, (PictureSize - w) / 2, (PictureSize - h) / 2, w, h);
    return p;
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

SpritePtr TilePicture(const std::string& theme, size_t index) {
    const std::string name = Sets().count(theme) ? theme : "Default";
    const auto& symbols = Symbols(name);
    if (index >= symbols.size()) return nullptr;
    Picture p = IsTextTheme(name)
                    ? LetterPicture(symbols[index], StyleOf(name, index))
                    : Picture(*TextRenderer::current().Render(symbols[index], PictureSize, FontStyle::Emoji));
    return Sprite::Make(name + "_" + std::to_string(index), std::move(p), PictureSize);
}

std::vector<SpritePtr> TileSet(const std::string& theme) {
    std::vector<SpritePtr> set;
    for (size_t i = 0; i < Symbols(theme).size(); ++i) set.push_back(TilePicture(theme, i));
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
    // The box as laid out: a preview that fills a stretched node has no size of its own.
    Rect box = parent->GetComponent<RectTransform>()->rect();
    float side = std::min(box.width, box.height > 0 ? box.height : box.width);
    for (size_t i = 0; i < 3; ++i) {
        GameObject* m = GameObject::Create("Motif", root);
        float size = side * sizes[i];
        m->AddComponent<RectTransform>()->Anchor(anchors[i], {0, 0}, {size * 1.3f, size * 1.2f});
        Motif(m, look.motifs[i % look.motifs.size()], static_cast<int>(size), 1);
    }
    return root;
}

namespace {
const Backdrop& BackdropOf(const std::string& theme) {
    auto it = Backdrops().find(theme);
    return it == Backdrops().end() ? Backdrops().at("Default") : it->second;
}
}  // namespace

Color BackdropColour(const std::string& theme, float t) {
    const Backdrop& look = BackdropOf(theme);
    return Mathf::Lerp(look.top, look.bottom, std::clamp(t, 0.f, 1.f));
}

const std::vector<std::string>& BackdropMotifs(const std::string& theme) {
    return BackdropOf(theme).motifs;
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
            // From the middle of the screen: under the pages' column whatever the screen's shape.
            float x = -405 + col * 270 + (row % 2) * 135 + jitter(rng), y = 140 + row * 280 + jitter(rng);
            m->AddComponent<RectTransform>()->Anchor({0.5f, 0}, {x, y}, {150, 150});
            m->transform.localEulerAngles.z = turn(rng);
            Motif(m, look.motifs[static_cast<size_t>(n++) % look.motifs.size()], 96, 0.22f);
        }
    // A landscape screen is wider than the grid: more of it on either side, shown only then.
    GameObject* sides = GameObject::Create("LandscapeMotifs", root);
    sides->SetActive(false);
    sides->AddComponent<RectTransform>()->Stretch();
    sides->AddComponent<ScreenOrientationMask>()->screenOrientation =
        ScreenOrientationMask::ScreenOrientation::Landscape;
    GameObject* motifs = GameObject::Create("Motifs", sides);
    motifs->AddComponent<RectTransform>()->Stretch();
    for (int row = 0; row < 7; ++row)
        for (int col : {-7, -6, -5, -4, -3, -2, -1, 4, 5, 6, 7, 8, 9, 10}) {
            GameObject* m = GameObject::Create("Motif", motifs);
            // On the same grid, beyond the column.
            float x = -405 + col * 270 + (row % 2) * 135 + jitter(rng), y = 140 + row * 280 + jitter(rng);
            m->AddComponent<RectTransform>()->Anchor({0.5f, 0}, {x, y}, {150, 150});
            m->transform.localEulerAngles.z = turn(rng);
            Motif(m, look.motifs[static_cast<size_t>(n++) % look.motifs.size()], 96, 0.22f);
        }
    sides->SetActive(true);
    return root;
}

}  // namespace ThemePictures
