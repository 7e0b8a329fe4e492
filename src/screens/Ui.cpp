#include "screens/Ui.h"

#include "platform/engine/Engine.h"

#include "screens/ButtonSound.h"
#include "screens/ItemCounter.h"
#include "screens/LocalizedText.h"
#include "screens/ScreenOrientationMask.h"
#include "screens/ScreenWide.h"
#include "screens/UIAssistant.h"

namespace Ui {

GameObject* Node(const std::string& name, GameObject* parent) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<RectTransform>()->Stretch();
    return o;
}

GameObject* Node(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
                 Vector2 size) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<RectTransform>()->Anchor(anchor, position, size);
    return o;
}

RectTransform& Rect(GameObject* o) {
    return *o->GetComponent<RectTransform>();
}

Image* AddImage(GameObject* o, SpritePtr sprite, Color color) {
    auto* image = o->AddComponent<Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    if (image->sprite && image->sprite->borderLeft > 0) image->type = Image::Type::Sliced;
    return image;
}

namespace {
// Gives its image the picture when the element first wakes.
class PictureOnWake : public Component {
public:
    explicit PictureOnWake(std::function<SpritePtr()> make) : make(std::move(make)) {}

protected:
    void Awake() override {
        GetComponent<Image>()->sprite = make();
        make = nullptr;
    }

private:
    std::function<SpritePtr()> make;
};
}  // namespace

Image* AddPictureOnWake(GameObject* o, std::function<SpritePtr()> make, Color color) {
    Image* image = AddImage(o, nullptr, color);
    o->AddComponent<PictureOnWake>(std::move(make));
    return image;
}

Caption Tr(std::string key, std::vector<std::string> args) {
    Caption caption("");
    caption.key = std::move(key);
    caption.args = std::move(args);
    return caption;
}

void SetCaption(Text* text, const Caption& caption) {
    auto* localized = text->gameObject->GetComponent<LocalizedText>();
    if (caption.key.empty()) {
        if (localized) {
            localized->key.clear();  // it stops at once; the component goes at the end of the frame
            GameObject::Destroy(localized);
        }
        text->text = caption.text;
    } else if (localized) {
        localized->key = caption.key;
        localized->args = caption.args;
        localized->Refresh();
    } else {
        text->gameObject->AddComponent<LocalizedText>(caption.key, caption.args);
    }
    Engine::RequestRedraw();
}

Text* Label(GameObject* parent, const std::string& name, const Caption& text, int size, Color color,
            Vector2 anchor, Vector2 position, Vector2 box, FontStyle style) {
    GameObject* o = Node(name, parent, anchor, position, box);
    auto* t = o->AddComponent<Text>();
    SetCaption(t, text);
    t->fontSize = size;
    t->color = color;
    t->style = style;
    return t;
}

Text* Icon(GameObject* parent, const std::string& emoji, int size, Vector2 anchor, Vector2 position) {
    Text* t = Label(parent, "Icon", emoji, size, Color::white(), anchor, position,
                    {static_cast<float>(size) * 1.3f, static_cast<float>(size) * 1.2f}, FontStyle::Emoji);
    t->bestFit = false;
    return t;
}

Button* MakeButton(GameObject* parent, const std::string& name, const Caption& label, Vector2 anchor,
                   Vector2 position, Vector2 size, std::function<void()> onClick, ButtonStyle style) {
    GameObject* o = Node(name, parent, anchor, position, size);
    AddImage(o, Skin::ButtonFace(), style.face);
    auto* b = o->AddComponent<Button>();
    if (onClick) b->AddListener(std::move(onClick));
    o->AddComponent<ButtonSound>();
    if (!label.empty()) {
        Text* t = Label(o, "Label", label, style.textSize, style.text, {0.5f, 0.5f}, {0, 6},
                        {size.x - 40, size.y - 30});
        t->shadowOffset = 4;
    }
    return b;
}

Button* IconButton(GameObject* parent, const std::string& name, const std::string& emoji, Vector2 anchor,
                   Vector2 position, float size, std::function<void()> onClick) {
    GameObject* o = Node(name, parent, anchor, position, {size, size});
    AddImage(o, Skin::Circle(), Color::white().WithAlpha(0.92f));
    auto* b = o->AddComponent<Button>();
    if (onClick) b->AddListener(std::move(onClick));
    o->AddComponent<ButtonSound>();
    Icon(o, emoji, static_cast<int>(size * 0.55f), {0.5f, 0.5f}, {0, 0});
    return b;
}

GameObject* CoinCounter(GameObject* parent, Vector2 anchor, Vector2 position, const GameContext& game) {
    GameObject* pill = Node("Coins", parent, anchor, position, {300, 100});
    AddImage(pill, Skin::Rounded(), Skin::Palette::counter);
    Icon(pill, Skin::IconCoin(), 64, {0, 0.5f}, {50, 0});
    Text* count = Label(pill, "Count", "0", Skin::bodySize, Color::white(), {0.5f, 0.5f}, {35, 0}, {190, 80});
    count->gameObject->AddComponent<ItemCounter>(game)->itemID = "coins";
    return pill;
}

CPanel* ScreenPanel(GameObject* root, const std::string& name) {
    GameObject* o = Node(name, root);
    o->SetActive(false);  // panels wake when a page first shows them, never while being built
    return o->AddComponent<CPanel>();
}

CPanel* PopupPanel(GameObject* root, const std::string& name, Vector2 windowSize, const Caption& title) {
    GameObject* o = Node(name, root);
    o->SetActive(false);  // panels wake when a page first shows them, never while being built
    // The dimmer reaches the screen's sides; it also keeps taps off what lies beneath.
    GameObject* dim = Node("Dim", o);
    AddImage(dim, nullptr, Skin::Palette::dim);
    dim->AddComponent<ScreenWide>();
    GameObject* window = Node("Window", o, {0.5f, 0.5f}, {0, 0}, windowSize);
    AddImage(window, Skin::Panel());
    if (!title.empty())
        Label(window, "Title", title, Skin::headingSize, Skin::Palette::ink, {0.5f, 1}, {0, -90},
              {windowSize.x - 120, 110});
    auto* anim = o->AddComponent<Animation>();
    anim->clips.push_back(Clip("pop", {ClipTrack::ScaleXY("Window", {{0, 0.82f}, {0.16f, 1.04f}, {0.24f, 1}}),
                                       AlphaTrack("", {{0, 0}, {0.12f, 1}})}));
    anim->clips.push_back(Clip("close", {ClipTrack::ScaleXY("Window", {{0, 1}, {0.14f, 0.88f}}),
                                         AlphaTrack("", {{0, 1}, {0.14f, 0}})}));
    auto* panel = o->AddComponent<CPanel>();
    panel->show = "pop";
    panel->hide = "close";
    return panel;
}

GameObject* WindowOf(CPanel* popup) {
    return popup->gameObject->Find("Window");
}

GameObject* Background(GameObject* panel, Color top, Color bottom) {
    GameObject* back = Node("Background", panel);
    AddImage(back, Skin::Gradient(top, bottom));
    back->AddComponent<ScreenWide>();
    return back;
}

GameObject* LandscapeSides(GameObject* panel) {
    GameObject* sides = Node("LandscapeSides", panel);
    sides->SetActive(false);  // sized and masked before it first shows
    sides->AddComponent<ScreenWide>();
    sides->AddComponent<ScreenOrientationMask>()->screenOrientation =
        ScreenOrientationMask::ScreenOrientation::Landscape;
    if (GameObject* background = panel->Find("Background"))
        sides->SetSiblingIndex(background->GetSiblingIndex() + 1);
    struct Scattered {
        const char* picture;
        float fromEdge, height, size;
    };
    constexpr Scattered tiles[] = {
        {"🍓", 170, 0.84f, 190}, {"🐼", 390, 0.66f, 160}, {"🌻", 200, 0.47f, 210},
        {"🍋", 420, 0.30f, 170}, {"🐳", 180, 0.13f, 190},
    };
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        GameObject* column = Node(left ? "Left" : "Right", sides);
        for (size_t i = 0; i < std::size(tiles); ++i) {
            // The right side mirrors the left, its pictures in the other order.
            const Scattered& t = tiles[left ? i : std::size(tiles) - 1 - i];
            const float height = tiles[i].height;
            GameObject* tile = Node("Tile", column, {left ? 0.f : 1.f, height},
                                    {left ? t.fromEdge : -t.fromEdge, 0}, {t.size, t.size});
            AddImage(tile, Skin::ButtonFace(), Color::Hex(0xFFFDF6))->raycastTarget = false;
            Icon(tile, t.picture, static_cast<int>(t.size * 0.52f), {0.5f, 0.5f}, {0, 8});
        }
    }
    sides->SetActive(true);
    return sides;
}

Text* StripTitle(GameObject* page, const Caption& title) {
    Text* label =
        Label(page, "Title", title, Skin::headingSize, Color::white(), {0.5f, 1}, {0, -150}, {900, 110});
    label->shadowOffset = 6;
    return label;
}

void GoBack(const GameObject* from) {
    if (UIAssistant* pages = from->GetComponentInParent<UIAssistant>()) pages->ShowPreviousPage();
}

std::function<void()> Back(const GameObject* from) {
    return [from] { GoBack(from); };
}

}  // namespace Ui
