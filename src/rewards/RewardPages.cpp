#include "rewards/RewardPages.h"

#include <cmath>

#include "platform/engine/Clip.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Tween.h"
#include "rewards/BonusNotice.h"
#include "rewards/BonusTab.h"
#include "rewards/FreeCoins.h"
#include "rewards/HourlyBonus.h"
#include "rewards/RewardBox.h"
#include "rewards/SpinWheel.h"
#include "rewards/WeekBonus.h"
#include "rewards/WinReward.h"
#include "screens/ButtonSound.h"
#include "screens/IPhoneX.h"
#include "screens/IdleAnimations.h"
#include "screens/PageBook.h"
#include "screens/Skin.h"
#include "screens/Ui.h"
#include "store/VideoOffer.h"
#include "utils/ItemCatalogue.h"
#include "utils/Utils.h"

namespace {

using namespace Skin::Palette;

// One child per item of the catalogue under parent, named by its key, each showing its picture at
// size: a reward shows the child of the item it holds.
void ItemChildren(GameObject* parent, int size, Vector2 at = {0, 0}) {
    for (const Item& item : ItemCatalogue::Current().Items())
        Ui::Icon(Ui::Node(item.key, parent), item.picture, size, {0.5f, 0.5f}, at);
}

CPanel* BuildRewardPage(GameObject* root, const GameContext& game) {
    CPanel* panel = Ui::PopupPanel(root, "Reward", {860, 900}, Ui::Tr("reward_title"));
    GameObject* window = Ui::WindowOf(panel);
    GameObject* glow = Ui::Node("Glow", window, {0.5f, 0.5f}, {0, 90}, {360, 360});
    Ui::AddImage(glow, Skin::Circle(), gold.WithAlpha(0.35f))->raycastTarget = false;
    DOScale(glow->transform, 1.08f, 0.9f)
        ->SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo)
        .SetRealtime();
    GameObject* items = Ui::Node("Items", window, {0.5f, 0.5f}, {0, 90}, {300, 300});
    ItemChildren(items, 200);
    Text* count = Ui::Label(window, "Count", "x 0", 72, ink, {0.5f, 0.5f}, {0, -110}, {400, 100});
    auto* tab = window->AddComponent<BonusTab>(game);
    tab->rewardCount = count;
    tab->items = items;
    // Claim, and beside it x2 for a video where the game has videos.
    const bool videos = VideoOffer::Offered(game);
    Ui::MakeButton(window, "Claim", Ui::Tr("claim"), {0.5f, 0}, {videos ? -200.f : 0.f, 150}, {340, 160},
                   [tab] { tab->ClaimJust(); });
    Button* twice = Ui::MakeButton(window, "Double", "×2", {0.5f, 0}, {200, 150}, {340, 160},
                                   [tab] { tab->ClaimDouble(); }, {blue, white, 60});
    Ui::Icon(twice->gameObject, "🎬", 52, {0, 0.5f}, {60, 6});
    twice->gameObject->AddComponent<VideoOffer>(game, AdsAssistantS::Placement::Double_Reward)->note =
        VideoOffer::AddNote(window, {0, -190}, {780, 50});
    return panel;
}

// A pill holding a countdown text, under a bonus button or on a popup.
GameObject* TimerPill(GameObject* parent, Vector2 anchor, Vector2 at, Vector2 size, int textSize,
                      Text** text) {
    GameObject* pill = Ui::Node("Timer", parent, anchor, at, size);
    Ui::AddImage(pill, Skin::Rounded(), Color{0.16f, 0.12f, 0.3f, 0.85f})->raycastTarget = false;
    *text =
        Ui::Label(pill, "Text", "00:00:00", textSize, white, {0.5f, 0.5f}, {0, 2}, {size.x - 16, size.y - 8});
    return pill;
}

// One day of the calendar: its number, up to three prizes, the stamp once claimed.
WeekBonus* DayCard(GameObject* parent, int day, Vector2 at, Vector2 size, const GameContext& game) {
    GameObject* o = Ui::Node("Day" + std::to_string(day + 1), parent, {0.5f, 1}, at, size);
    GameObject* shiny = Ui::Node("Shiny", o);
    Ui::Rect(shiny).sizeDelta = {18, 18};
    Ui::AddImage(shiny, Skin::Rounded(), gold)->raycastTarget = false;
    DOScale(shiny->transform, 1.04f, 0.7f)
        ->SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo)
        .SetRealtime();
    GameObject* face = Ui::Node("Face", o);
    Ui::AddImage(face, Skin::Rounded(), day == 6 ? Color::Hex(0xFFE9B0) : Color::Hex(0xF3E7FF))
        ->raycastTarget = false;
    Ui::Label(o, "Title", Ui::Tr("weekreward_day", {std::to_string(day + 1)}), Skin::smallSize, ink,
              {0.5f, 1}, {0, -36}, {size.x, 50});
    GameObject* items = Ui::Node("Items", o, {0.5f, 0.5f}, {0, -20}, {size.x, size.y - 90});
    for (int i = 0; i < 3; ++i) {
        GameObject* slot = Ui::Node("Slot" + std::to_string(i), items, {0.5f, 0.5f}, {0, 0}, {110, 110});
        ItemChildren(slot, size.x > 300 ? 76 : 54, {0, 12});
        Ui::Label(slot, "txtCount", "x 1", 28, ink, {0.5f, 0}, {0, 6}, {110, 36});
    }
    GameObject* stamp = Ui::Node("Stamp", o, {0.5f, 0.5f}, {0, -10}, {120, 120});
    Ui::Icon(stamp, "✅", 96, {0.5f, 0.5f}, {0, 0});
    auto* week = o->AddComponent<WeekBonus>(game);
    week->items = items;
    week->stamp = stamp;
    week->shinyEffect = shiny;
    return week;
}

// Where the week's calendar puts things, in canvas pixels from the window's anchors.
constexpr struct {
    Vector2 window{1000, 1300};
    Vector2 messageAt{0, -170}, messageSize{860, 60};
    Vector2 progressAt{0, -226}, progressSize{640, 22};
    // Days one to six stand in two rows of three; the seventh, wide, under them.
    Vector2 dayCard{200, 280};
    float dayColumnStep = 280, firstDayRowY = -400, dayRowStep = 310;
    Vector2 lastDayAt{0, -1000}, lastDayCard{760, 240};
    Vector2 claimAt{0, 110}, claimSize{440, 150};
    Vector2 nextAt{0, 110}, nextSize{560, 110};
    Vector2 closeAt{-40, -40};
    float closeSize = 110;
} weekLayout;

CPanel* BuildWeekReward(GameObject* root, const GameContext& game) {
    const auto& at = weekLayout;
    CPanel* panel = Ui::PopupPanel(root, "WeekReward", at.window, Ui::Tr("weekreward_title"));
    GameObject* window = Ui::WindowOf(panel);
    Ui::Label(window, "Message", Ui::Tr("weekreward_message", {Pellic::Utils::Utils::DailyResetTime()}),
              Skin::smallSize, inkSoft, {0.5f, 1}, at.messageAt, at.messageSize, FontStyle::Regular);
    // How far through the week's calendar the player is; the calendar keeps it up to date.
    GameObject* progress = Ui::Node("WeekProgress", window, {0.5f, 1}, at.progressAt, at.progressSize);
    Ui::AddImage(progress, Skin::Rounded(), Color::Hex(0xE6DAF7))->raycastTarget = false;
    GameObject* fill = Ui::Node("Fill", progress);
    Ui::AddImage(fill, Skin::Rounded(), gold)->raycastTarget = false;
    auto* slider = progress->AddComponent<Slider>();
    slider->maxValue = 7;
    slider->wholeNumbers = true;
    slider->interactable = false;
    slider->fillRect = &Ui::Rect(fill);
    GameObject* days = Ui::Node("Days", window);
    auto* tab = window->AddComponent<WeekBonusTab>(game);
    tab->progress = slider;
    for (int d = 0; d < 6; ++d) {
        float column = static_cast<float>(d % 3), row = static_cast<float>(d / 3);
        tab->days.push_back(DayCard(
            days, d, {(column - 1) * at.dayColumnStep, at.firstDayRowY - row * at.dayRowStep}, at.dayCard, game));
    }
    tab->days.push_back(DayCard(days, 6, at.lastDayAt, at.lastDayCard, game));
    Button* claim = Ui::MakeButton(window, "Claim", Ui::Tr("claim"), {0.5f, 0}, at.claimAt, at.claimSize,
                                   [tab] { tab->Claim(); });
    tab->bntClaim = claim->gameObject;
    GameObject* next = TimerPill(window, {0.5f, 0}, at.nextAt, at.nextSize, Skin::bodySize, &tab->txtNextDaily);
    tab->bntNextDaily = next;
    Ui::IconButton(window, "Close", Skin::IconClose(), {1, 1}, at.closeAt, at.closeSize, Ui::Back(window));
    return panel;
}

CPanel* BuildHourlyReward(GameObject* root, const GameContext& game) {
    CPanel* panel = Ui::PopupPanel(root, "HourlyReward", {860, 860}, Ui::Tr("hourly_title"));
    GameObject* window = Ui::WindowOf(panel);
    Ui::Icon(window, "⏰", 200, {0.5f, 0.5f}, {0, 120});
    Ui::Label(window, "Message", Ui::Tr("hourly_message"), Skin::smallSize, ink, {0.5f, 0.5f}, {0, -70},
              {760, 130}, FontStyle::Regular);
    auto* tab = window->AddComponent<HourlyBonusTab>(game);
    Button* watch = Ui::MakeButton(window, "Claim", Ui::Tr("watch"), {0.5f, 0}, {0, 130}, {420, 150},
                                   [tab] { tab->OnClickClaim(); }, {blue, white, 60});
    Ui::Icon(watch->gameObject, "🎬", 52, {0, 0.5f}, {64, 6});
    watch->gameObject->AddComponent<VideoOffer>(game, AdsAssistantS::Placement::Hourly_Reward)->note =
        VideoOffer::AddNote(window, {0, -180}, {780, 50});
    Ui::IconButton(window, "Close", Skin::IconClose(), {1, 1}, {-40, -40}, 110, Ui::Back(window));
    return panel;
}

// The wheel's face: eight sectors of alternating colours with a rim, drawn by our code.
SpritePtr WheelFace() {
    constexpr int size = 512;
    static const Color colours[] = {Color::Hex(0xFF7A7A), Color::Hex(0xFFD25E), Color::Hex(0x7AD7A0),
                                    Color::Hex(0x7AB8FF), Color::Hex(0xC79BFF), Color::Hex(0xFF9FD2),
                                    Color::Hex(0x6EE0D6), Color::Hex(0xFFB36B)};
    Picture p(size, size);
    const float c = size / 2.f, rim = c - 4, inner = rim - 26;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = x + 0.5f - c, dy = y + 0.5f - c;
            float r = std::hypot(dx, dy);
            float cover = std::clamp(rim - r + 0.5f, 0.f, 1.f);
            if (cover <= 0) continue;
            // Clockwise from the top; sector k is centred on k × 45°.
            float a = std::atan2(dx, -dy) * 180 / Mathf::PI;
            if (a < 0) a += 360;
            float within = std::fmod(a + 22.5f, 45.f);
            int sector = static_cast<int>((a + 22.5f) / 45) % 8;
            Color colour = colours[sector];
            float edge = std::min(within, 45 - within) * Mathf::PI / 180 * r;  // pixels to a sector line
            if (edge < 2.5f) colour = Mathf::Lerp(white, colour, std::clamp(edge - 1.5f, 0.f, 1.f));
            if (r > inner) colour = Color::Hex(0x4B3F72);
            if (r > inner && static_cast<int>(a / 15) % 2 == 0 && r < rim - 8 && r > inner + 8)
                colour = gold;  // the studs of the rim
            p.at(x, y) = Picture::Pack(colour.WithAlpha(cover));
        }
    static SpritePtr face = Sprite::Make("WheelFace", std::move(p));
    return face;
}

CPanel* BuildSpinWheel(GameObject* root, const GameContext& game) {
    CPanel* panel = Ui::PopupPanel(root, "SpinWheel", {1000, 1400}, Ui::Tr("wheel_title"));
    GameObject* window = Ui::WindowOf(panel);
    GameObject* holder = Ui::Node("Holder", window, {0.5f, 0.5f}, {0, 40}, {840, 840});
    GameObject* wheel = Ui::Node("Wheel", holder);
    Ui::AddPictureOnWake(wheel, WheelFace)->raycastTarget = false;
    for (int i = 0; i < SpinWheel::segments; ++i) {
        float a = static_cast<float>(i) * 45 * Mathf::PI / 180;
        GameObject* segment = Ui::Node("Segment" + std::to_string(i), wheel, {0.5f, 0.5f},
                                       {285 * std::sin(a), 285 * std::cos(a)}, {170, 200});
        segment->transform.localEulerAngles.z = -static_cast<float>(i) * 45;
        ItemChildren(segment, 92, {0, 20});
        Text* count = Ui::Label(segment, "count", "x2", 40, white, {0.5f, 0.5f}, {0, -60}, {160, 56});
        count->shadowOffset = 3;
    }
    GameObject* hub = Ui::Node("Hub", holder, {0.5f, 0.5f}, {0, 0}, {150, 150});
    Ui::AddImage(hub, Skin::Circle(), Color::Hex(0x4B3F72))->raycastTarget = false;
    Ui::Icon(hub, "⭐", 80, {0.5f, 0.5f}, {0, 0});
    // The pointer at the top: a downward arrow that flicks as each segment passes.
    GameObject* pointer = Ui::Node("Pointer", holder, {0.5f, 1}, {0, 10}, {130, 130});
    Ui::Icon(pointer, "🔻", 110, {0.5f, 0.5f}, {0, 0});
    auto* pointerClips = pointer->AddComponent<Animation>();
    pointerClips->clips.push_back(Clip("SWCursor", {ClipTrack::RotationZ("", {{0, 22}, {0.3f, 0}, {1, 0}})}));

    GameObject* notice = Ui::Node("NextSpin", window, {0.5f, 0}, {0, 130}, {700, 120});
    Text* noticeText = nullptr;
    TimerPill(notice, {0.5f, 0.5f}, {0, 0}, {700, 120}, Skin::bodySize, &noticeText);
    GameObject* empty = Ui::Node("NoWheel", window, {0.5f, 0.5f}, {0, 40}, {800, 200});
    Ui::Label(empty, "Message", Ui::Tr("wheel_empty"), Skin::bodySize, ink, {0.5f, 0.5f}, {0, 0}, {760, 120},
              FontStyle::Regular);
    empty->SetActive(false);

    Button* stop = Ui::MakeButton(window, "Stop", Ui::Tr("wheel_stop"), {0.5f, 0}, {0, 130}, {420, 150},
                                  nullptr, {red, white, 64});
    auto* stopClips = stop->gameObject->AddComponent<Animation>();
    stopClips->clips.push_back(
        Clip("SWButtonShow", {ClipTrack::ScaleXY("", {{0, 0}, {0.18f, 1.12f}, {0.26f, 1}})}));
    stopClips->clips.push_back(Clip("SWButtonHide", {ClipTrack::ScaleXY("", {{0, 1}, {0.16f, 0}})}));
    stop->gameObject->SetActive(false);

    auto* spin = holder->AddComponent<SpinWheel>(game);
    spin->stopButton = stop;
    spin->nextSpinDaily = notice;
    spin->txtNextSpin = noticeText;
    spin->noWheel = empty;
    spin->wheel = wheel;
    spin->cursor = pointerClips;
    // Our wheel turns two turns a second at full speed and reaches it in about a second.
    spin->maxspeed = 720;
    spin->accelate = 16;
    Ui::IconButton(window, "Close", Skin::IconClose(), {1, 1}, {-40, -40}, 110, Ui::Back(window));
    return panel;
}

// A round bonus button on the map's top bar, with a countdown pill under it.
Button* BonusButton(GameObject* bar, const std::string& name, const std::string& emoji, float x,
                    GameObject** timer, std::function<void()> onClick) {
    GameObject* o = Ui::Node(name, bar, {1, 0.5f}, {x, 10}, {124, 124});
    GameObject* glow = Ui::Node("Glow", o);
    Ui::Rect(glow).sizeDelta = {30, 30};
    Ui::AddImage(glow, Skin::Circle(), gold.WithAlpha(0.6f))->raycastTarget = false;
    DOScale(glow->transform, 1.1f, 0.8f)->SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).SetRealtime();
    glow->SetActive(false);
    GameObject* face = Ui::Node("Face", o);
    Ui::AddImage(face, Skin::Circle(), white.WithAlpha(0.92f));
    auto* button = o->AddComponent<Button>();
    if (onClick) button->AddListener(std::move(onClick));
    o->AddComponent<ButtonSound>();
    Ui::Icon(o, emoji, 72, {0.5f, 0.5f}, {0, 0});
    if (timer) {
        Text* text = nullptr;
        *timer = TimerPill(o, {0.5f, 0}, {0, -8}, {134, 42}, 26, &text);
    }
    return button;
}

}  // namespace

void AddRewardPages(PageBook& book) {
    const GameContext& game = book.game;
    book.Popup("Reward", [&game](GameObject* root) { return BuildRewardPage(root, game); });
    book.Popup("WeekReward", [&game](GameObject* root) { return BuildWeekReward(root, game); });
    book.Popup("HourlyReward", [&game](GameObject* root) { return BuildHourlyReward(root, game); });
    book.Popup("SpinWheel", [&game](GameObject* root) { return BuildSpinWheel(root, game); });
}

void FillWinReward(CPanel* panel, const GameContext& game) {
    GameObject* window = Ui::WindowOf(panel);
    GameObject* reward = Ui::Node("Reward", window, {0.5f, 0.5f}, {0, 40}, {500, 120});
    GameObject* glow = Ui::Node("Glow", reward, {0.5f, 0.5f}, {-110, 0}, {170, 170});
    Ui::AddImage(glow, Skin::Circle(), gold.WithAlpha(0.45f))->raycastTarget = false;
    glow->AddComponent<HaleAnimation>();
    Ui::Icon(reward, Skin::IconCoin(), 90, {0.5f, 0.5f}, {-110, 0});
    Text* amount = Ui::Label(reward, "Amount", "x 50", 80, ink, {0.5f, 0.5f}, {70, 0}, {260, 110});
    GameObject* coinTarget = Ui::CoinCounter(panel->gameObject, {0, 1}, {190, -90}, game);
    coinTarget->AddComponent<IPhoneX>();  // clear of a notch, over the counter of the page beneath
    Button* twice = Ui::MakeButton(window, "Double", "×2", {0.5f, 0.5f}, {0, -130}, {420, 140}, nullptr,
                                   {blue, white, 60});
    Ui::Icon(twice->gameObject, "🎬", 56, {0, 0.5f}, {70, 6});
    // A game without videos has no x2 under the coins: the window closes up over its place and the
    // coins stand midway between the stars and the buttons.
    if (!VideoOffer::Offered(game)) {
        Ui::Rect(window).sizeDelta.y -= 200;
        Ui::Rect(reward).anchoredPosition = {0, -58};
    }
    auto* win = window->AddComponent<WinReward>(game);
    win->txtBonusCoins = amount;
    win->winCoinStart = win->videoCoinStart = reward;
    win->winCoinTarget = win->videoCoinTarget = coinTarget;
    win->bntDouble = twice;
    win->doubleOffer = twice->gameObject->AddComponent<VideoOffer>(game, AdsAssistantS::Placement::Double_Coins);
    win->doubleOffer->note = VideoOffer::AddNote(window, {0, -235}, {780, 50});
    win->imgDouble = twice->GetComponent<Image>();
    win->disabledColor = Color{0.7f, 0.7f, 0.75f, 1};
    win->enabledColor = blue;
    twice->AddListener([win] { win->OnClickDouble(); });
}

void AddBonusButtons(GameObject* homePage, const GameContext& game) {
    GameObject* bar = Ui::Node("Bonuses", homePage, {0.5f, 1}, {0, -90}, {1080, 150});
    bar->AddComponent<IPhoneX>();  // along the map's top bar, clear of a notch
    GameObject* timer = nullptr;
    // Under the buttons, for the few seconds after a tap on one that is still cooling down.
    auto* notice = bar->AddComponent<BonusNotice>();
    notice->line = TimerPill(bar, {1, 0}, {-300, -40}, {600, 64}, 30, &notice->text);
    notice->line->name = "Notice";
    notice->line->SetActive(false);

    Button* week = BonusButton(bar, "DailyBonus", "📅", -80, &timer, nullptr);
    auto* daily = week->gameObject->AddComponent<DailyBonus>(game);
    daily->txtTimer = timer;
    week->AddListener([daily] { daily->OpenBox(); });

    Button* box = BonusButton(bar, "RewardBox", "🎁", -225, &timer, nullptr);
    auto* rewardBox = box->gameObject->AddComponent<RewardBox>(game);
    rewardBox->txtTimer = timer;
    rewardBox->notice = notice;
    box->AddListener([rewardBox] { rewardBox->OpenBox(); });

    // The hourly bonus is paid for a video: a game without videos has none, and the buttons after
    // it close up.
    float x = -370;
    if (VideoOffer::Offered(game)) {
        Button* gift = BonusButton(bar, "HourlyBonus", "⏰", x, &timer, nullptr);
        auto* hourly = gift->gameObject->AddComponent<HourlyBonus>(game);
        hourly->txtTimer = timer;
        hourly->bnt = gift;
        hourly->paticleObj = gift->gameObject->Find("Glow");
        hourly->notice = notice;
        gift->AddListener([hourly] { hourly->Tap(); });
        x -= 145;
    }

    Button* spin = BonusButton(bar, "SpinWheel", "🎡", x, &timer, nullptr);
    auto* wheel = spin->gameObject->AddComponent<SpinWheelButton>(game);
    wheel->txtTimer = timer;
    wheel->notice = notice;
    spin->AddListener([wheel] { wheel->Tap(); });

    // Coins for a video, while one is available; the offer comes back with the next visit.
    GameObject* offer = Ui::Node("FreeCoins", bar, {1, 0.5f}, {x - 145, 10}, {124, 124});
    auto* free = offer->AddComponent<FreeCoins>(game);
    Button* coins = BonusButton(offer, "Offer", "🎬", -62, nullptr, [free] { free->Claim(50); });
    Ui::Rect(coins->gameObject).anchoredPosition = {0, 0};
    Ui::Rect(coins->gameObject).anchorMin = Ui::Rect(coins->gameObject).anchorMax = {0.5f, 0.5f};
    Ui::Label(coins->gameObject, "Amount", "+50", 30, white, {0.5f, 0}, {0, -8}, {110, 44})->shadowOffset = 3;
    free->content = coins->gameObject;
    free->notice = notice;
}
