/*
 * Spells a word in tiles from small letter bitmaps, giving each set pixel an edge, a face and a
 * picture. PixelWord builds these as three sibling layers and attaches PixelFont to the picture
 * layer alone. Its OnEnable then deals every picture a random sprite of the current theme, so
 * enabling the layer again deals afresh.
 */
#include "themes/PixelFont.h"

#include <random>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "screens/Skin.h"
#include "screens/Ui.h"
#include "themes/ThemeAssistant.h"

namespace {

struct Glyph {
    char letter;
    const char* rows[7];
};
// Each letter needs seven strings of five characters, top row first, since PixelWord reads all 35
// places without checking lengths.
constexpr Glyph glyphs[] = {
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
};

// Matches the exact character, so a lower-case letter gives null like any other that is absent.
const Glyph* GlyphOf(char letter) {
    for (const Glyph& g : glyphs)
        if (g.letter == letter) return &g;
    return nullptr;
}

}  // namespace

void PixelFont::OnEnable() {
    if (!game.themes) return;
    const auto& sprites = game.themes->GetCurrentSprites();
    // With no sprites, size() - 1 below would wrap to a huge upper bound.
    if (sprites.empty()) return;
    // A generator of its own: the letters showing on the loading page must not change the deal
    // of the level that follows, which a seed makes repeatable.
    static std::minstd_rand draw;
    // Both bounds are inclusive, hence the - 1.
    std::uniform_int_distribution<size_t> pick(0, sprites.size() - 1);
    for (int i = 0; i < gameObject->childCount(); ++i)
        if (auto* image = gameObject->GetChild(i)->GetComponent<Image>()) image->sprite = sprites[pick(draw)];
    Engine::RequestRedraw();
}

GameObject* PixelWord(GameObject* parent, const std::string& name, std::string_view word, float cell,
                      Vector2 anchor, Vector2 position, const GameContext& game) {
    constexpr int columns = 5, rows = 7;
    // A letter takes six columns, the last one a gap that the final letter drops: five letters at
    // cell 10 give (5 * 6 - 1) * 10 = 290. The sum is unsigned, so the word needs at least one
    // character.
    const float width = cell * static_cast<float>(word.size() * (columns + 1) - 1);
    GameObject* o = Ui::Node(name, parent, anchor, position, {width, cell * rows});
    GameObject* edges = Ui::Node("Edges", o);  // each tile's side, under its face
    GameObject* faces = Ui::Node("Faces", o);
    GameObject* letters = Ui::Node("Letters", o);
    letters->SetActive(false);  // the pictures are drawn when the word first shows
    for (size_t i = 0; i < word.size(); ++i) {
        const Glyph* glyph = GlyphOf(word[i]);
        // A character without a glyph, such as a space, still uses up its six columns because i
        // moves on.
        if (!glyph) continue;
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column) {
                if (glyph->rows[row][column] != '#') continue;
                // The tile's centre, measured from the top left corner with y going down as
                // negative: for the second letter, column 2, row 3 at cell 10, this is (85, -35).
                Vector2 at{(static_cast<float>(i * (columns + 1) + column) + 0.5f) * cell,
                           -(static_cast<float>(row) + 0.5f) * cell};
                Ui::AddImage(
                    Ui::Node("Edge", edges, {0, 1}, at + Vector2{0, -cell * 0.12f}, {cell - 2, cell - 2}),
                    Skin::Rounded(), Color::Hex(0xB8A98C))
                    ->raycastTarget = false;
                Ui::AddImage(Ui::Node("Face", faces, {0, 1}, at, {cell - 2, cell - 2}), Skin::Rounded(),
                             Color::Hex(0xFFFDF6))
                    ->raycastTarget = false;
                Ui::AddImage(Ui::Node("Pixel", letters, {0, 1}, at, {cell * 0.78f, cell * 0.78f}), nullptr)
                    ->raycastTarget = false;
            }
    }
    // This comes after the loop because OnEnable fills just the children it finds.
    letters->AddComponent<PixelFont>(game);
    letters->SetActive(true);
    return o;
}
