/*
 * Builds the object trees of the pages around a level in play and registers them with the page
 * book. Each builder hangs a panel under a root, places labels, bars and buttons at fixed canvas
 * offsets, and attaches components, handing them the objects they drive. Data comes in through the
 * GameContext passed to those components; control goes out through button callbacks that call the
 * session. A builder may run long after AddPlayPages has returned, so what it captures must still
 * be alive. Order matters: a booster's badge comes before the component that names its item, and
 * the field before the tutorial that points into it.
 */
#include "play_ui/PlayPages.h"

#include "board/SessionAssistant.h"
#include "platform/engine/ParticleSystem.h"
#include "play_ui/BoosterButton.h"
#include "play_ui/BoosterShop.h"
#include "play_ui/CoinBubble.h"
#include "play_ui/Effects.h"
#include "play_ui/LevelDisplay.h"
#include "play_ui/PreLevelBoosters.h"
#include "play_ui/TutorialPages.h"
#include "play_ui/UIEffects.h"
#include "screens/IPhoneX.h"
#include "screens/IdleAnimations.h"
#include "screens/ItemCounter.h"
#include "screens/ItemMask.h"
#include "screens/PageBook.h"
#include "screens/Skin.h"
#include "screens/UIAssistant.h"
#include "screens/Ui.h"
#include "services/SettingsToggle.h"

namespace {

using namespace Skin::Palette;

// Main is read at each press, not while a page is being built, so a button reaches whichever
// session stands at that moment. One must exist by then.
SessionAssistant& Session() {
    return *SessionAssistant::main;
}

// Shows its children while the player's count of the button's item compares so with 0.
GameObject* CountMask(GameObject* parent, const std::string& name, ItemMask::ComparisonOperator mustBe,
                      const GameContext& game) {
    // The mask's item is left unset here. The component on the button fills it in by walking its
    // children, as SUBoosterButton::Awake does, so a mask has to be a descendant of the button it
    // serves.
    GameObject* o = Ui::Node(name, parent);
    auto* mask = o->AddComponent<ItemMask>(game);
    mask->mustBe = mustBe;
    mask->value = 0;
    return o;
}

// The corner of a booster's button: the count while the player has some, else a "+" that says
// a press buys more. The button names the item.
void Badge(GameObject* parent, const GameContext& game) {
    // Greater and EqualLess against 0 split the counts between them, so exactly one of the two
    // badges shows: a count of 3 shows "Some", a count of 0 shows "None".
    GameObject* some = CountMask(parent, "Some", ItemMask::ComparisonOperator::Greater, game);
    GameObject* badge = Ui::Node("Badge", some, {1, 1}, {-22, -22}, {76, 76});
    // The badge is left out of press detection, as a press there belongs to the button under it.
    Ui::AddImage(badge, Skin::Circle(), red)->raycastTarget = false;
    Ui::Label(badge, "Count", "0", 40, white, {0.5f, 0.5f}, {0, 2}, {64, 56})
        ->gameObject->AddComponent<ItemCounter>(game);
    GameObject* none = CountMask(parent, "None", ItemMask::ComparisonOperator::EqualLess, game);
    GameObject* plus = Ui::Node("Badge", none, {1, 1}, {-22, -22}, {76, 76});
    Ui::AddImage(plus, Skin::Circle(), green)->raycastTarget = false;
    Ui::Label(plus, "Plus", "+", 52, white, {0.5f, 0.5f}, {0, 3}, {64, 60});
}

// A star picture from the emoji font, for images that fill and fade.
SpritePtr StarSprite(int size) {
    // Rendering can yield no picture; an undrawn one of the same size then takes its place, so
    // callers still get a sprite to size and fill.
    auto picture = TextRenderer::current().Render("⭐", size, FontStyle::Emoji);
    return Sprite::Make("Star", picture ? *picture : Picture(size, size));
}

// Where the level's page puts things, in canvas pixels from their anchors.
constexpr struct {
    // The top bar: the level's name in the middle, the coins at the left, the settings at the right.
    Vector2 topAt{0, -90}, topSize{1080, 180};
    Vector2 levelSize{520, 110};
    float levelShadow = 5;
    Vector2 coinsAt{190, 0};
    Vector2 settingsAt{-90, 0};
    float settingsSize = 120;
    // The time budget's bar under it, its fill inset, a notch and a star at each threshold.
    Vector2 starBarAt{0, -196}, starBarSize{620, 44};
    float starBarInset = 6;
    Vector2 notchSize{6, 44};
    int starSize = 64;
    // The goal's line under the bar.
    Vector2 goalAt{0, -258}, goalSize{760, 46};
    int goalTextSize = 34;
    float goalShadow = 3;
    // The boosters' bar along the bottom, one button a step apart from its middle.
    Vector2 boostersAt{0, 160}, boostersSize{1000, 220};
    // With buttons 190 wide, a step of 260 leaves 70 between them. Four span 3 × 260 + 190 = 970
    // of the bar's 1000; a fifth would reach past its ends.
    float boosterStep = 260;
    Vector2 boosterSize{190, 190};
} fieldLayout;

// The time budget as a bar under the level's name, with a star at each threshold.
GameObject* StarBar(GameObject* page) {
    const auto& at = fieldLayout;
    GameObject* bar = Ui::Node("StarBar", page, {0.5f, 1}, at.starBarAt, at.starBarSize);
    Ui::AddImage(bar, Skin::Rounded(), Color{0, 0, 0, 0.3f});
    GameObject* inner = Ui::Node("Fill", bar);
    Ui::Rect(inner).Stretch(at.starBarInset);
    Image* fill = Ui::AddImage(inner, Skin::Gradient(Color::Hex(0xFFE27A), Color::Hex(0xFFA928)));
    // A Filled image draws just a share of its picture, which lets ScoreBar shorten the bar
    // without resizing it and squeezing the gradient.
    fill->type = Image::Type::Filled;
    bar->AddComponent<ScoreBar>()->fill = fill;
    // Rendered once and shared: the three sockets and the three lit stars differ only in their
    // tint.
    SpritePtr star = StarSprite(at.starSize);
    const float starSize = static_cast<float>(at.starSize);
    for (StarType type : {StarType::First, StarType::Second, StarType::Third}) {
        // Every notch is created at the bar's left end and nothing here spaces them out; the star
        // type given to ScoreBarNotch is what tells one from another.
        GameObject* notch = Ui::Node("Notch", bar, {0, 0.5f}, {0, 0}, at.notchSize);
        Ui::AddImage(notch, nullptr, Color{1, 1, 1, 0.55f});
        notch->AddComponent<ScoreBarNotch>()->star = type;
        // A child of the notch, so the star follows wherever the notch goes. It is a dark,
        // half-clear copy of the star that marks the place while the lit one over it is not
        // showing.
        GameObject* socket = Ui::Node("Socket", notch, {0.5f, 0.5f}, {0, 0}, {starSize, starSize});
        Ui::AddImage(socket, star, Color{0.15f, 0.1f, 0.25f, 0.45f});
        GameObject* lit = Ui::Node("Star", socket);
        // This sits on the socket and not on the lit star it drives, so hiding the lit star would
        // not stop the component.
        auto* mark = socket->AddComponent<ScoreBarStar>();
        mark->starType = type;
        mark->image = Ui::AddImage(lit, star);
    }
    return bar;
}

CPanel* BuildFieldPage(GameObject* root, const GameContext& game) {
    const auto& at = fieldLayout;
    CPanel* panel = Ui::ScreenPanel(root, "Field");
    GameObject* o = panel->gameObject;
    GameObject* top = Ui::Node("Top", o, {0.5f, 1}, at.topAt, at.topSize);
    // The top bar, the time bar and the goal's line are siblings, each anchored to the top of the
    // page. Each needs its own IPhoneX, or it would stay behind when the others move for a notch.
    top->AddComponent<IPhoneX>();
    Text* level = Ui::Label(top, "Level", "", Skin::headingSize, white, {0.5f, 0.5f}, {0, 0}, at.levelSize);
    level->shadowOffset = at.levelShadow;
    // The caption is created empty because the page outlives a level: the label reads the number
    // when enabled and again at each update. The goal's line below works the same way.
    level->gameObject->AddComponent<LevelNumberLabel>()->text = level;
    Ui::CoinCounter(top, {0, 0.5f}, at.coinsAt, game);
    Ui::IconButton(top, "Settings", Skin::IconSettings(), {1, 0.5f}, at.settingsAt, at.settingsSize,
                   [] { Session().ShowSettingPopup(); });
    StarBar(o)->AddComponent<IPhoneX>();  // under the top bar, wherever a notch puts it
    Text* goal = Ui::Label(o, "Goal", "", at.goalTextSize, white, {0.5f, 1}, at.goalAt, at.goalSize);
    goal->gameObject->AddComponent<IPhoneX>();
    goal->shadowOffset = at.goalShadow;
    goal->gameObject->AddComponent<GoalLabel>()->text = goal;
    GameObject* bar = Ui::Node("Boosters", o, {0.5f, 0}, at.boostersAt, at.boostersSize);
    // The order of this list sets the places on the bar, since BoosterBarX looks each key up in
    // the same list.
    for (const Item* booster : ItemCatalogue::Current().InLevelBoosters())
        AddBoosterButton(bar, *booster, game);
    return panel;
}

// Gold sparks thrown up when a star of the win page fills.
ParticleSystem::Settings StarSparks() {
    ParticleSystem::Settings s;
    s.duration = 0;
    // One burst of 36 at time 0 is the whole effect. maxParticles must stay at or above that count
    // for the burst to come out complete; 48 leaves room.
    s.bursts = {{0, 36}};
    s.startLifetime = {0.45f, 0.9f};
    s.startSpeed = {220, 620};
    s.startSize = {18, 40};
    s.gravity = {0, -1100};
    s.drag = 1.5f;
    s.sizeOverLife = {1, 0.3f};
    s.startColor = Color::Hex(0xFFC21A);
    // The alpha of 0 makes a spark fade out while it turns from gold to orange, so it does not
    // vanish abruptly at the end of its life.
    s.endColor = Color::Hex(0xFF6A3D, 0);
    // The win page can be up while the game's time is stopped; on scaled time the sparks would
    // then hang still.
    s.unscaledTime = true;
    s.maxParticles = 48;
    return s;
}

// Where the win page puts things, in canvas pixels from their anchors.
constexpr struct {
    Vector2 window{900, 1080};
    // Three stars in a row under the title, the middle one raised.
    Vector2 starsAt{0, -260}, starsSize{700, 200};
    int starPicture = 160;
    float starStep = 220, middleRaised = 30;
    Vector2 socketSize{170, 170}, sparksSize{10, 10};
    // The two ways on along the foot: the map at the left, the next level at the right.
    Vector2 mapAt{-200, 150}, nextAt{200, 150}, buttonSize{340, 160};
    int buttonTextSize = 60;
} winLayout;

CPanel* BuildWinPage(GameObject* root, const GameContext& game, const PageFill& fillReward) {
    const auto& at = winLayout;
    CPanel* panel = Ui::PopupPanel(root, "YouWin", at.window, Ui::Tr("win_title"));
    GameObject* window = Ui::WindowOf(panel);
    // The rockets burst over the dim backdrop, behind the window.
    GameObject* sky = Ui::Node("Fireworks", panel->gameObject);
    sky->SetSiblingIndex(0);
    sky->AddComponent<ShotFirework>();
    GameObject* starRow = Ui::Node("Stars", window, {0.5f, 1}, at.starsAt, at.starsSize);
    SpritePtr star = StarSprite(at.starPicture);
    for (int i = 0; i < 3; ++i) {
        // Steps of 220 around the row's middle put the stars at x = -220, 0 and 220, with the one
        // at index 1 raised by 30.
        GameObject* socket = Ui::Node("Socket", starRow, {0.5f, 0.5f},
                                      {static_cast<float>(i - 1) * at.starStep, i == 1 ? at.middleRaised : 0},
                                      at.socketSize);
        Ui::AddImage(socket, star, Color{0.2f, 0.2f, 0.3f, 0.25f});
        auto* shown = socket->AddComponent<ScoreStar>(game);
        // The cast relies on StarType counting First, Second, Third from 0. ScoreStar also times
        // its fill by this value, so the stars light from left to right. fromCurrentScore keeps
        // its default, which makes them the stars of this win and not the stored ones.
        shown->starType = static_cast<StarType>(i);
        GameObject* sparks = Ui::Node("Sparks", socket, {0.5f, 0.5f}, {0, 0}, at.sparksSize);
        sparks->AddComponent<ParticleSystem>(StarSparks());
        shown->particle = sparks;
        // Added after the sparks, so the lit star is drawn over them.
        shown->image = Ui::AddImage(Ui::Node("Star", socket), star);
    }
    // Called without a check, so the win page needs a real function here, unlike the lose page's
    // video filler, which may be empty. The stars are already in place when it runs.
    fillReward(panel, game);
    Ui::MakeButton(window, "Map", Ui::Tr("win_map"), {0.5f, 0}, at.mapAt, at.buttonSize, [] { Session().Quit(); },
                   {orange, white, at.buttonTextSize});
    Button* next = Ui::MakeButton(window, "Next", Ui::Tr("win_next"), {0.5f, 0}, at.nextAt, at.buttonSize,
                                  [] { Session().PlayNextLevel(); }, {green, white, at.buttonTextSize});
    next->gameObject->AddComponent<ShinyEffect>();
    return panel;
}

CPanel* BuildLosePage(GameObject* root, const GameContext& game, const PageFill& fillVideoContinue) {
    CPanel* panel = Ui::PopupPanel(root, "YouLose", {900, 1000}, Ui::Tr("lose_title"));
    GameObject* window = Ui::WindowOf(panel);
    Ui::Label(window, "Message", Ui::Tr("lose_message"), Skin::bodySize, ink, {0.5f, 1}, {0, -230},
              {760, 150}, FontStyle::Regular);
    // The component decides which continues show; this builder only supplies the coin button, its
    // price label and the two places. Its video fields stay unset here and are left to
    // fillVideoContinue.
    auto* offers = window->AddComponent<UIRevive>();
    offers->coinsAlone = {0, 20};
    // Making room for the video's button moves the coin button down by 135, from 20 to -115.
    offers->coinsUnderVideo = {0, -115};
    Button* coins = Ui::MakeButton(window, "ReviveCoins", "", {0.5f, 0.5f}, {0, 20}, {600, 150},
                                   [] { Session().ReviveCoins(); }, {gold, white, 64});
    Ui::Icon(coins->gameObject, Skin::IconCoin(), 72, {0.5f, 0.5f}, {-90, 6});
    Text* price = Ui::Label(coins->gameObject, "Price", "200", 64, white, {0.5f, 0.5f}, {50, 6}, {240, 100});
    price->shadowOffset = 4;
    offers->bntReviveCoins = coins->gameObject;
    offers->price = price;
    Ui::MakeButton(window, "Restart", Ui::Tr("restart"), {0.5f, 0}, {-200, 150}, {340, 160},
                   [] { Session().RestartLevel(); }, {orange, white, 56});
    Ui::MakeButton(window, "Leave", Ui::Tr("lose_leave"), {0.5f, 0}, {200, 150}, {340, 160},
                   [] { Session().Quit(); }, {red, white, 56});
    // Runs last, so it finds UIRevive and the coin button already on the page. With an empty
    // function the lose page offers coins alone.
    if (fillVideoContinue) fillVideoContinue(panel, game);
    return panel;
}

// The pause; the in-game settings also carry the switches of the music and the sound effects.
CPanel* BuildPausePage(GameObject* root, const char* name, const Ui::Caption& title, bool switches) {
    // The switches' row needs 150 more height. The window grows by it and every button moves down
    // by it, so the foot keeps its margin: Leave is 860 - 680 = 180 above the bottom without
    // switches, and 1010 - 830 = 180 with them.
    const float extra = switches ? 150 : 0;
    CPanel* panel = Ui::PopupPanel(root, name, {820, 860 + extra}, title);
    GameObject* window = Ui::WindowOf(panel);
    if (switches) {
        const std::pair<const char*, SettingsToggle::Setting> rows[] = {{"🎵", SettingsToggle::Setting::Music},
                                                                        {"🔊", SettingsToggle::Setting::SFX}};
        for (int i = 0; i < 2; ++i) {
            // The emoji serves as the node's name as well as its icon. Two rows 300 wide at x =
            // -170 and 170 stand side by side with 40 between them.
            GameObject* row =
                Ui::Node(rows[i].first, window, {0.5f, 1}, {i == 0 ? -170.f : 170.f, -215}, {300, 100});
            Ui::Icon(row, rows[i].first, 64, {0, 0.5f}, {50, 0});
            SettingsToggle::MakeSwitch(row, rows[i].second, {1, 0.5f}, {-80, 0});
        }
    }
    Ui::MakeButton(window, "Resume", Ui::Tr("pause_resume"), {0.5f, 1}, {0, -300 - extra}, {560, 160},
                   [] { Session().Continue(); });
    Ui::MakeButton(window, "Restart", Ui::Tr("restart"), {0.5f, 1}, {0, -490 - extra}, {560, 160},
                   [] { Session().RestartLevel(); }, {orange, white, 56});
    Ui::MakeButton(window, "Leave", Ui::Tr("pause_leave"), {0.5f, 1}, {0, -680 - extra}, {560, 160},
                   [] { Session().Quit(); }, {red, white, 56});
    return panel;
}

// The last moves: the level is won and the time left turns into coins.
CPanel* BuildBurnLastMovesPage(GameObject* root) {
    CPanel* panel = Ui::ScreenPanel(root, "BurnLastMoves");
    GameObject* o = panel->gameObject;
    Ui::Background(o, Color::Hex(0x8EDBF0), Color::Hex(0x9FC7FF));
    Ui::Label(o, "Title", Ui::Tr("lastmoves_title"), Skin::headingSize, white, {0.5f, 1}, {0, -160},
              {900, 110})
        ->shadowOffset = 6;
    Ui::IconButton(o, "Back", Skin::IconBack(), {0, 1}, {100, -100}, 120, Ui::Back(o));
    // The button's callback keeps a plain pointer to this component. That holds because the button
    // is a child of the object the component sits on, so it does not outlive it.
    auto* finish = o->AddComponent<BurnLastMoves>();
    finish->button = Ui::MakeButton(o, "Finish", Ui::Tr("lastmoves_finish"), {0.5f, 0}, {0, 300}, {460, 160},
                                    [finish] { finish->OnClick(); });
    return panel;
}

// Before a level of the map: its number and stars, the boosters to take along, and Play.
CPanel* BuildLevelStartPopup(GameObject* root, const GameContext& game) {
    CPanel* panel = Ui::PopupPanel(root, "LevelStart", {900, 1100}, "");
    GameObject* window = Ui::WindowOf(panel);
    auto* popup = window->AddComponent<PreLevelPopup>(game);
    // Left empty, as the level is known only when the popup opens; PreLevelPopup::OnEnable writes
    // it.
    popup->title = Ui::Label(window, "Title", "", Skin::headingSize, ink, {0.5f, 1}, {0, -90}, {700, 110});
    SpritePtr star = StarSprite(120);
    for (int i = 0; i < 3; ++i) {
        GameObject* socket =
            Ui::Node("Socket", window, {0.5f, 1}, {(i - 1) * 150.f, i == 1 ? -215.f : -235.f}, {120, 120});
        Ui::AddImage(socket, star, Color{0.2f, 0.2f, 0.3f, 0.25f});
        GameObject* lit = Ui::Node("Star", socket);
        Ui::AddImage(lit, star);
        // Pushed from left to right, and the order counts: PreLevelPopup::OnEnable lights the
        // first so many entries.
        popup->stars.push_back(lit);
    }
    Ui::Label(window, "Choose", Ui::Tr("levelstart_take"), Skin::bodySize, inkSoft, {0.5f, 1}, {0, -360},
              {760, 70}, FontStyle::Regular);
    GameObject* title = Ui::Node("BoosterTitle", window, {0.5f, 0}, {0, 330}, {780, 120});
    Text* desc = Ui::Label(title, "Desc", "", Skin::smallSize, ink, {0.5f, 0.5f}, {0, 0}, {760, 110},
                           FontStyle::Regular);
    // One title and description serve all the booster buttons. They stay hidden until a press
    // equips a booster, when SUBoosterButton::OnClick shows them.
    title->SetActive(false);
    // The boosters to take along, in a row by the level they unlock at.
    const std::vector<const Item*> kinds = ItemCatalogue::Current().StartBoosters();
    // Centres a row with steps of 250: two kinds start at -125, three at -250. With no kinds the
    // loop does not run and x goes unused.
    float x = -125.f * static_cast<float>(kinds.size() - 1);
    for (const Item* kind : kinds) {
        const std::string& key = kind->key;
        GameObject* o = Ui::Node(key, window, {0.5f, 0.5f}, {x, 20}, {200, 200});
        x += 250;
        Ui::AddImage(o, Skin::ButtonFace(), Color::Hex(0xFFF4DA));
        // Has to be there before SUBoosterButton wakes, as its Awake looks for a Button on the
        // same object and adds the press listener to it.
        o->AddComponent<Button>();
        GameObject* on = Ui::Node("Active", o);
        Ui::Icon(on, kind->picture, 100, {0.5f, 0.5f}, {0, 8});
        Badge(on, game);
        // At 224 against the button's 200, the ring shows 12 beyond each edge. Moved to the first
        // place among its siblings, it lies under the icon and the count. The tick is its child
        // and so comes and goes with it.
        GameObject* ring = Ui::Node("Selected", on, {0.5f, 0.5f}, {0, 0}, {224, 224});
        Ui::AddImage(ring, Skin::Rounded(), green.WithAlpha(0.45f));
        ring->SetSiblingIndex(0);
        GameObject* tick = Ui::Node("Tick", ring, {0, 0}, {30, 30}, {64, 64});
        Ui::AddImage(tick, Skin::Circle(), green);
        Ui::Label(tick, "Mark", "✓", 44, white, {0.5f, 0.5f}, {0, 2}, {60, 60});
        // Draws nothing; it only gives SUBoosterButton an object to switch opposite to the ring.
        GameObject* off = Ui::Node("Unselected", on);
        GameObject* locked = Ui::Node("Locked", o);
        Ui::AddImage(locked, Skin::Rounded(), Color{0.3f, 0.3f, 0.35f, 0.55f});
        Ui::Icon(locked, "🔒", 72, {0.5f, 0.5f}, {0, 20});
        Text* lv = Ui::Label(locked, "Level", "", 40, white, {0.5f, 0}, {0, 36}, {180, 50});
        // Added once the badge exists, because Awake hands the item's key to the counters and
        // masks it finds among the children. boosterItemId must be set before Awake runs, or they
        // would get an empty key.
        auto* sub = o->AddComponent<SUBoosterButton>(game);
        sub->boosterItemId = key;
        sub->limit_level = kind->unlockLevel;
        sub->active = on;
        sub->inactive = locked;
        sub->txtLimitLevel = lv;
        sub->selected = ring;
        sub->unselected = off;
        sub->boosterTitle = title;
        sub->boosterDesc = desc;
    }
    Ui::MakeButton(window, "Play", Ui::Tr("play"), {0.5f, 0}, {0, 150}, {460, 170},
                   [popup] { popup->Play(); }, {green, white, 72});
    Ui::IconButton(window, "Close", Skin::IconClose(), {1, 1}, {-40, -40}, 110, Ui::Back(window));
    return panel;
}

}  // namespace

// Places are counted from the middle of the bar, (i - (n - 1) / 2) × 260: three boosters stand at
// -260, 0 and 260, four at -390, -130, 130 and 390. Because the place comes from the catalogue and
// not from the bar passed in, a tutorial's copy lines up with the button it copies.
float BoosterBarX(const std::string& key) {
    const std::vector<const Item*> bar = ItemCatalogue::Current().InLevelBoosters();
    for (size_t i = 0; i < bar.size(); ++i)
        if (bar[i]->key == key)
            return fieldLayout.boosterStep * (static_cast<float>(i) - static_cast<float>(bar.size() - 1) / 2);
    return 0;
}

GameObject* AddBoosterButton(GameObject* bar, const Item& booster, const GameContext& game, bool isTutorial,
                             const std::string& name) {
    GameObject* o = Ui::Node(name.empty() ? booster.name : name, bar, {0.5f, 0.5f}, {BoosterBarX(booster.key), 0},
                             fieldLayout.boosterSize);
    const std::string& icon = booster.picture;
    Ui::AddImage(o, Skin::ButtonFace(), Color::Hex(0xFFF4DA));
    o->AddComponent<Button>();
    Ui::Icon(o, icon, 96, {0.5f, 0.5f}, {0, 8});
    // A free copy has no count to show and nothing to sell, so it gets neither the counting badge
    // nor the store's button.
    if (isTutorial) {
        GameObject* badge = Ui::Node("Badge", o, {1, 1}, {-30, -22}, {130, 66});
        Ui::AddImage(badge, Skin::Rounded(), green);
        Ui::Label(badge, "Free", Ui::Tr("free"), 36, white, {0.5f, 0.5f}, {0, 2}, {116, 52});
    } else {
        Badge(o, game);
    }
    o->AddComponent<BoosterButton>(game, booster.key,
                                   isTutorial);  // after its badge: it names the badge's item
    if (!isTutorial) {
        // More of it from the store, whatever the count.
        GameObject* more = Ui::Node("More", o, {0, 0}, {24, 24}, {64, 64});
        Ui::AddImage(more, Skin::Circle(), green);
        Ui::Label(more, "Plus", "+", 52, white, {0.5f, 0.5f}, {0, 3}, {60, 60});
        // Its own Button, so a press on this corner is told apart from one that uses the booster.
        more->AddComponent<Button>();
        more->AddComponent<BoosterShopButton>(game)->boosterItemId = booster.key;
    }
    return o;
}

void AddPlayPages(PageBook& book, const PageFill& fillWinReward, const PageFill& fillVideoContinue) {
    GameObject* root = book.root;
    AddEffectTemplates();
    AddHandTemplate();
    // The builders below capture this reference and may run much later, so the book's context must
    // outlive them. The two fill functions are captured by value instead, as the caller's may be
    // gone by then.
    const GameContext& game = book.game;
    PageBook::Panel field = book.OnFirstShow("Field", [&game](GameObject* root) { return BuildFieldPage(root, game); });
    book.Screen("Field", {field}, "Field");
    // Built after the field, whose settings button the lessons point at.
    PageBook::Panel tutorial = book.OnFirstShow("Tutorial", [&game](GameObject* root) {
        // The path is made of the names given in BuildFieldPage; renaming the panel, its top bar
        // or the settings button there breaks this lookup.
        return BuildTutorialPanel(root, root->Find("Field/Top/Settings"), game);
    });
    // The same field panel as on the "Field" screen, not a second one. It is listed first so that
    // it is built before the tutorial looks into it.
    book.Screen("Tutorial", {field, tutorial}, "Field");
    book.Screen("BurnLastMoves", BuildBurnLastMovesPage);
    book.Popup("YouWin", [&game, fillWinReward](GameObject* root) { return BuildWinPage(root, game, fillWinReward); },
               1, "Win");
    book.Popup("YouLose", [&game, fillVideoContinue](GameObject* root) {
        return BuildLosePage(root, game, fillVideoContinue);
    });
    book.Popup("Pause", [](GameObject* root) { return BuildPausePage(root, "Pause", Ui::Tr("pause_title"), false); },
               0);
    // Kept in a variable so that both names below share one panel instead of building the page
    // twice.
    PageBook::Panel settings = book.OnFirstShow("SettingInGame", [](GameObject* root) {
        return BuildPausePage(root, "SettingInGame", Ui::Tr("settings_title"), true);
    });
    book.Popup("SettingInGame", settings, 0);
    // Both spellings of the in-game settings are asked for; they show one page.
    book.Popup("SettingsInGame", settings, 0);
    book.Popup("LevelStart", [&game](GameObject* root) { return BuildLevelStartPopup(root, game); });
    // Built at start, over the level-start popup, which it explains: the tutorial's steps hide it
    // by its name, shown or not.
    BuildTutorialOuterPanel(root, book.game);
}
