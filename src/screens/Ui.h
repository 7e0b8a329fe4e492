#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Image.h"
#include "platform/engine/Text.h"
#include "screens/CPanel.h"
#include "screens/Skin.h"

struct GameContext;

// Small builders for the scene's interface, so every page is made of the same parts.
namespace Ui {

// The words of a label: a fixed text (numbers, names), or a phrase of the language tables by its
// key, which follows the player's language (Ui::Tr("settings")).
struct Caption {
    Caption(const char* text) : text(text) {}
    Caption(std::string text) : text(std::move(text)) {}
    std::string text, key;
    std::vector<std::string> args;  // fill "{0}", "{1}", … of the phrase
    bool empty() const { return text.empty() && key.empty(); }
};
Caption Tr(std::string key, std::vector<std::string> args = {});
// Shows the caption in a text: at once, and again whenever the language changes.
void SetCaption(Text* text, const Caption& caption);

// An empty element filling its parent.
GameObject* Node(const std::string& name, GameObject* parent);
// An empty element at a place: anchor (0…1 of the parent), position from it, size in pixels.
GameObject* Node(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size);
RectTransform& Rect(GameObject* o);

Image* AddImage(GameObject* o, SpritePtr sprite, Color color = Color::white());
// An image of a plain picture that make draws when the element first wakes (its page first shows),
// not while the pages are built: for pictures that cost to draw and are seldom seen.
Image* AddPictureOnWake(GameObject* o, std::function<SpritePtr()> make, Color color = Color::white());
Text* Label(GameObject* parent, const std::string& name, const Caption& text, int size, Color color,
            Vector2 anchor, Vector2 position, Vector2 box, FontStyle style = FontStyle::Bold);
// An emoji picture as large as size.
Text* Icon(GameObject* parent, const std::string& emoji, int size, Vector2 anchor, Vector2 position);

struct ButtonStyle {
    Color face = Skin::Palette::green;
    Color text = Color::white();
    int textSize = 56;
};
Button* MakeButton(GameObject* parent, const std::string& name, const Caption& label, Vector2 anchor,
                   Vector2 position, Vector2 size, std::function<void()> onClick, ButtonStyle style = {});
// A round button showing an emoji icon (settings, close, back).
Button* IconButton(GameObject* parent, const std::string& name, const std::string& emoji, Vector2 anchor,
                   Vector2 position, float size, std::function<void()> onClick);


// A coin counter (the player's coins, kept up to date); flying coins may land on it.
GameObject* CoinCounter(GameObject* parent, Vector2 anchor, Vector2 position, const GameContext& game);

// A full-screen panel, hidden until a page shows it; its name is the panel's name for the pages.
CPanel* ScreenPanel(GameObject* root, const std::string& name);
// A popup, hidden until a page shows it: a dimmed screen with a window in the middle that pops in
// and out. Returns the panel;
// the window to fill is its child "Window".
CPanel* PopupPanel(GameObject* root, const std::string& name, Vector2 windowSize, const Caption& title);
GameObject* WindowOf(CPanel* popup);

// A vertical gradient filling panel, behind everything else on it.
GameObject* Background(GameObject* panel, Color top, Color bottom);
// Tiles scattered on the screen's sides beside the page column, shown only while the screen is
// wider than tall; laid over the panel's background, under the rest.
GameObject* LandscapeSides(GameObject* panel);
// The title of a page of the main screen's strip.
Text* StripTitle(GameObject* page, const Caption& title);
// Goes back to the page before in the pages that hold from (an object of a page), as a close
// button or OK does.
void GoBack(const GameObject* from);
// The action of such a button on from or below it.
std::function<void()> Back(const GameObject* from);

}  // namespace Ui
