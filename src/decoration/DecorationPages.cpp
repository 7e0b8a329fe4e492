#include "decoration/DecorationPages.h"

#include "decoration/CheckMission.h"
#include "decoration/DecorationAssistant.h"
#include "decoration/DecorationCamera.h"
#include "decoration/DecorationEffects.h"
#include "decoration/DecorationWidgets.h"
#include "decoration/RoomTemplates.h"
#include "platform/engine/World.h"
#include "profile/ProfileAssistant.h"
#include "screens/NestedScrollManager.h"
#include "screens/PageBook.h"
#include "screens/Ui.h"

namespace {
using namespace Skin::Palette;

// Waits for the room of the start, then puts the asked one in its place.
class RoomLook : public Component {
public:
    RoomLook(std::string room, bool restored) : room(std::move(room)), restored(restored) {}

protected:
    void Start() override { StartRoutine(Show()); }

private:
    Routine Show() {
        co_await WaitUntil(
            [] { return DecorationAssistant::main && !DecorationAssistant::main->currentRoomKey.empty(); });
        DecorationAssistant::main->ShowRoomLook(room, restored);
        GameObject::Destroy(gameObject);
    }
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

void BuildDecorationScene() {
    GameObject* cameraObject = GameObject::Create("Decoration Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->backgroundColor = Color::Hex(0xF6E7D2);
    cameraObject->AddComponent<DecorationCamera>();

    GameObject* scene = GameObject::Create("DecorationScene");
    auto* assistant = scene->AddComponent<DecorationAssistant>();
    assistant->decorationTemplates = RoomTemplates::Shipped();
    assistant->templateCheckMission = {"CheckMission",
                                       [](GameObject* parent) { return CheckMission::Build(parent); }};
    assistant->makeEffect = DecorationEffects::Make;
}

void AddDecorationPages(PageBook& book) {
    CPanel* panel = Ui::PopupPanel(book.root, "NeedMoreGems", {880, 860}, Ui::Tr("needmoregems_title"));
    GameObject* window = Ui::WindowOf(panel);
    Ui::Icon(window, Skin::IconGem(), 150, {0.5f, 1}, {0, -270});
    Ui::Label(window, "Message", Ui::Tr("needmoregems_message"), Skin::bodySize, ink, {0.5f, 0.5f}, {0, -50},
              {760, 200}, FontStyle::Regular);
    Ui::MakeButton(window, "Play", Ui::Tr("play"), {0.5f, 0}, {0, 140}, {460, 160}, [] {
        Ui::Back();
        if (NestedScrollManager::main) NestedScrollManager::main->TabClick(2);
    });
    Ui::IconButton(window, "Close", Skin::IconClose(), {1, 1}, {-40, -40}, 110, Ui::Back);
    book.Popup("NeedMoreGems", panel);
}

void FillDecorationStripPage(GameObject* page) {
    if (DecorationAssistant::main && DecorationCamera::main) {
        GameObject* viewObject = Ui::Node("RoomView", page);
        auto* view = viewObject->AddComponent<WorldView>();
        view->camera = DecorationCamera::main->targetCamera;
        view->world = DecorationAssistant::main->gameObject;
        DecorationAssistant::main->transparentView = InputCover(page);
    }
    Text* title = Ui::StripTitle(page, Ui::Tr("decoration_title"));
    title->gameObject->AddComponent<RoomTitle>()->label = title;
    GameObject* pill = Ui::Node("Gems", page, {0, 1}, {160, -80}, {260, 100});
    Ui::AddImage(pill, Skin::Rounded(), Color{0, 0, 0, 0.28f});
    Ui::Icon(pill, Skin::IconGem(), 64, {0, 0.5f}, {50, 0});
    Text* count = Ui::Label(pill, "Count", "0", Skin::bodySize, white, {0.5f, 0.5f}, {30, 0}, {150, 80});
    pill->AddComponent<GemCounter>()->label = count;
}

void AddDecorationTabBadge(GameObject* tab) {
    GameObject* badge = Ui::Node("Notice", tab, {0.5f, 0.5f}, {48, 62}, {52, 52});
    Ui::AddImage(badge, Skin::Circle(), red);
    Ui::Label(badge, "Mark", "!", Skin::smallSize, white, {0.5f, 0.5f}, {0, 2}, {40, 44});
    auto* notice = tab->AddComponent<ButtonDecoration>();
    notice->noticeObj = badge;
    notice->UpdateNotice();
}

void ShowRoomWhenLoaded(const std::string& roomSpec) {
    const size_t colon = roomSpec.find(':');
    const std::string room = roomSpec.substr(0, colon);
    const bool restored = colon != std::string::npos && roomSpec.substr(colon + 1) == "restored";
    GameObject::Create("RoomLook")->AddComponent<RoomLook>(room, restored);
}
