#include "decoration/DecorationPages.h"

#include "decoration/CheckMission.h"
#include "decoration/DecorationAssistant.h"
#include "decoration/DecorationCamera.h"
#include "decoration/DecorationEffects.h"
#include "decoration/DecorationWidgets.h"
#include "decoration/RoomTemplates.h"
#include "platform/engine/World.h"
#include "profile/ProfileAssistant.h"
#include "screens/IPhoneX.h"
#include "screens/NestedScrollManager.h"
#include "screens/PageBook.h"
#include "screens/Ui.h"

namespace {
using namespace Skin::Palette;

// Waits for the room of the start, then puts the asked one in its place.
class RoomLook : public Component {
public:
    RoomLook(const GameContext& game, std::string room, bool restored)
        : game(game), room(std::move(room)), restored(restored) {}

protected:
    void Start() override { StartRoutine(Show()); }

private:
    Routine Show() {
        co_await WaitUntil([this] { return game.room && !game.room->currentRoomKey.empty(); });
        game.room->ShowRoomLook(room, restored);
        GameObject::Destroy(gameObject);
    }
    const GameContext& game;
    std::string room;
    bool restored;
};

// The cover that keeps every tap off the interface while a purchase or a celebration runs.
GameObject* InputCover(GameObject* page) {
    GameObject* top = page;
    while (top->parent()) top = top->parent();
    GameObject* cover = Ui::Node("DecorationInputCover", top);
    Ui::AddImage(cover, nullptr, Color::clear());
    cover->SetActive(false);
    return cover;
}
}  // namespace

void BuildDecorationScene(GameContext& game) {
    GameObject* cameraObject = GameObject::Create("Decoration Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->backgroundColor = Color::Hex(0xF6E7D2);
    auto* roomCamera = cameraObject->AddComponent<DecorationCamera>();

    GameObject* scene = GameObject::Create("DecorationScene");
    auto* assistant = scene->AddComponent<DecorationAssistant>(game, *roomCamera);
    game.room = assistant;
    assistant->decorationTemplates = RoomTemplates::Shipped(roomCamera);
    assistant->templateCheckMission = {"CheckMission",
                                       [&game](GameObject* parent) { return CheckMission::Build(parent, game); }};
    assistant->makeEffect = DecorationEffects::Make;
}

void AddDecorationPages(PageBook& book) {
    book.Popup("NeedMoreGems", [](GameObject* root) {
    CPanel* panel = Ui::PopupPanel(root, "NeedMoreGems", {880, 860}, Ui::Tr("needmoregems_title"));
    GameObject* window = Ui::WindowOf(panel);
    Ui::Icon(window, Skin::IconGem(), 150, {0.5f, 1}, {0, -270});
    Ui::Label(window, "Message", Ui::Tr("needmoregems_message"), Skin::bodySize, ink, {0.5f, 0.5f}, {0, -50},
              {760, 200}, FontStyle::Regular);
    Ui::MakeButton(window, "Play", Ui::Tr("play"), {0.5f, 0}, {0, 140}, {460, 160}, [window] {
        Ui::GoBack(window);
        if (NestedScrollManager::main) NestedScrollManager::main->TabClick(2);
    });
    Ui::IconButton(window, "Close", Skin::IconClose(), {1, 1}, {-40, -40}, 110, Ui::Back(window));
    return panel;
    });
}

void FillDecorationStripPage(GameObject* page, const GameContext& game) {
    if (game.room) {
        GameObject* viewObject = Ui::Node("RoomView", page);
        auto* view = viewObject->AddComponent<WorldView>();
        view->camera = game.room->camera().targetCamera;
        view->world = game.room->gameObject;
        game.room->transparentView = InputCover(page);
    }
    // The title and the gems move down together clear of a notch; the room behind fills the page.
    GameObject* top = Ui::Node("Top", page);
    top->AddComponent<IPhoneX>();
    Text* title = Ui::StripTitle(top, Ui::Tr("decoration_title"));
    title->gameObject->AddComponent<RoomTitle>(game)->label = title;
    title->shadowColor = {0.24f, 0.14f, 0.08f, 0.75f};  // the rooms' walls are light: a deeper shadow
    GameObject* pill = Ui::Node("Gems", top, {0, 1}, {160, -80}, {260, 100});
    Ui::AddImage(pill, Skin::Rounded(), Skin::Palette::counter);
    Ui::Icon(pill, Skin::IconGem(), 64, {0, 0.5f}, {50, 0});
    Text* count = Ui::Label(pill, "Count", "0", Skin::bodySize, white, {0.5f, 0.5f}, {30, 0}, {150, 80});
    pill->AddComponent<GemCounter>(game)->label = count;
}

void AddDecorationTabBadge(GameObject* tab) {
    GameObject* badge = Ui::Node("Notice", tab, {0.5f, 0.5f}, {48, 62}, {52, 52});
    Ui::AddImage(badge, Skin::Circle(), red);
    Ui::Label(badge, "Mark", "!", Skin::smallSize, white, {0.5f, 0.5f}, {0, 2}, {40, 44});
    auto* notice = tab->AddComponent<ButtonDecoration>();
    notice->noticeObj = badge;
    notice->UpdateNotice();
}

void FillRoomsTab(GameObject* area, const GameContext& game) {
    constexpr const char* pictures[] = {"🛋️", "🍳", "🌻", "🛏️", "🏖️"};
    constexpr Vector2 size{940, 220};
    constexpr float barWidth = 330;
    for (int i = 0; i < 5; ++i) {
        const std::string key = "Room" + std::to_string(i + 1);
        GameObject* card = Ui::Node(key, area, {0.5f, 1}, {0, -30 - size.y / 2 - i * (size.y + 26.f)}, size);
        Image* face = Ui::AddImage(card, Skin::Panel());
        GameObject* badge = Ui::Node("Picture", card, {0, 0.5f}, {110, 0}, {160, 160});
        Ui::AddImage(badge, Skin::Circle(), Color::Hex(0xF3E3C8))->raycastTarget = false;
        Ui::Icon(badge, pictures[i], 96, {0.5f, 0.5f}, {0, 4});
        Text* name = Ui::Label(card, "Name", Ui::Tr("room_" + key), Skin::bodySize + 4, ink, {0, 0.5f},
                               {215 + 250, 40}, {500, 70});
        name->alignment = TextAnchor::MiddleLeft;
        GameObject* track = Ui::Node("Track", card, {0, 0.5f}, {215 + barWidth / 2, -42}, {barWidth, 34});
        Ui::AddImage(track, Skin::Rounded(), Color{0.23f, 0.19f, 0.31f, 0.15f})->raycastTarget = false;
        GameObject* fill = Ui::Node("Fill", track, {0, 0.5f}, {0, 0}, {0, 34});
        Ui::Rect(fill).pivot = {0, 0.5f};
        Ui::AddImage(fill, Skin::Rounded(), green)->raycastTarget = false;
        Text* count = Ui::Label(card, "Count", "", Skin::smallSize, inkSoft, {0, 0.5f},
                                {215 + barWidth + 60, -42}, {110, 50});
        auto* room = card->AddComponent<RoomCard>(game);
        Button* go = Ui::MakeButton(card, "Go", Ui::Tr("rooms_go"), {1, 0.5f}, {-140, 0}, {230, 120},
                                    [room] { room->Enter(); }, {green, white, 44});
        Button* replay = Ui::MakeButton(card, "Replay", Ui::Tr("rooms_replay"), {1, 0.5f}, {-140, 0},
                                        {230, 120}, [room] { room->Enter(); }, {blue, white, 38});
        GameObject* done = Ui::Node("Done", card, {0, 0.5f}, {175, 55}, {70, 70});
        Ui::Icon(done, "✅", 56, {0.5f, 0.5f}, {0, 0});
        GameObject* lock = Ui::Node("Locked", card, {1, 0.5f}, {-140, 0}, {230, 120});
        Ui::Icon(lock, "🔒", 64, {0.5f, 0.5f}, {0, 14});
        Ui::Label(lock, "Label", Ui::Tr("rooms_locked"), Skin::smallSize - 4, inkSoft, {0.5f, 0}, {0, 8},
                  {220, 44}, FontStyle::Regular);
        room->roomKey = key;
        room->face = face;
        room->count = count;
        room->bar = &Ui::Rect(fill);
        room->barWidth = barWidth;
        room->lockObj = lock;
        room->doneObj = done;
        room->bntGo = go->gameObject;
        room->bntReplay = replay->gameObject;
    }
}

std::string RoomSpecProblem(const std::string& roomSpec) {
    const size_t colon = roomSpec.find(':');
    const std::string room = roomSpec.substr(0, colon);
    std::string rooms;
    bool known = false;
    for (const std::string& shipped : RoomTemplates::Names()) {
        rooms += " " + shipped;
        known = known || shipped == room;
    }
    if (!known) return "no room '" + room + "'; the rooms:" + rooms + " (each also as ROOM:restored)";
    if (colon != std::string::npos && roomSpec.substr(colon + 1) != "restored")
        return "'" + roomSpec.substr(colon + 1) + "' is no way to show a room; only " + room + ":restored";
    return "";
}

void ShowRoomWhenLoaded(const GameContext& game, const std::string& roomSpec) {
    const size_t colon = roomSpec.find(':');
    const std::string room = roomSpec.substr(0, colon);
    const bool restored = colon != std::string::npos && roomSpec.substr(colon + 1) == "restored";
    GameObject::Create("RoomLook")->AddComponent<RoomLook>(game, room, restored);
}
