#include "cloud/CloudPages.h"

#include "cloud/CloudAssistant.h"
#include "cloud/CloudClaimPages.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Text.h"
#include "profile/ProfileAssistant.h"
#include "profile/UserProfileUtils.h"
#include "screens/ItemCounter.h"
#include "screens/LocalizationAssistant.h"
#include "screens/PageBook.h"
#include "screens/Skin.h"
#include "screens/UIAssistant.h"
#include "screens/Ui.h"
#include "store/StoreAssistant.h"
#include "utils/Utils.h"

using nlohmann::json;

namespace {

constexpr const char* conflictPage = "CloudConflict";
constexpr const char* transferPage = "CloudTransfer";

// A stored member as text; another side's profile may hold anything.
std::string Member(const json& profile, const char* key) {
    auto value = profile.find(key);
    return value != profile.end() && value->is_string() ? value->get<std::string>() : std::string();
}

int Number(const json& profile, const char* key) {
    try {
        return std::stoi(Member(profile, key));
    } catch (const std::exception&) {
        return 0;
    }
}

// Waits for a conflict and opens the choice once the game has settled; again after a restart.
class ConflictWatch : public Component {
public:
    ConflictWatch(const GameContext& game, std::function<bool()> settled, Text* device, Text* cloud)
        : game(game), settled(std::move(settled)), device(device), cloud(cloud) {}

protected:
    void Start() override { StartRoutine(Watch()); }

private:
    Routine Watch() {
        co_await Pellic::Utils::Utils::WaitFor(
            [this] {
                return game.cloud && game.cloud->conflict() && game.pages &&
                       CPanel::uiAnimation == 0 && (!settled || settled());
            },
            0.2f);
        Ui::SetCaption(device, ProgressSummary(CloudAssistant::Snapshot()));
        Ui::SetCaption(cloud, ProgressSummary(*game.cloud->conflict()));
        game.pages->StackPage(conflictPage, true);
    }
    const GameContext& game;
    std::function<bool()> settled;
    Text *device, *cloud;
};

// The player's choice. The other side stays in the cloud as the previous save, but what was
// bought there comes along; the game goes on with the progress kept.
void Choose(const GameContext& game, bool thisDevice) {
    CloudAssistant* cloud = game.cloud;
    if (cloud && cloud->conflict()) {
        const json device = CloudAssistant::Snapshot();
        const json other = *cloud->conflict();
        if (thisDevice) {
            if (StoreAssistant::main) StoreAssistant::main->KeepPurchasesOf(other);
            cloud->KeepThisDevice();
        } else {
            cloud->KeepTheCloud();
            // The profile in play is the cloud's from now on, or the next save would bring this
            // device's back.
            if (game.profile) game.profile->local_profile = UserProfileUtils::ReadProfileFromDevice();
            if (StoreAssistant::main) StoreAssistant::main->KeepPurchasesOf(device);
        }
        ItemCounter::RefreshAll();
    }
    if (game.pages) game.pages->ShowPreviousPage();
}

void AddConflictPopup(PageBook& book, const std::function<bool()>& settled) {
    using namespace Skin::Palette;
    CPanel* panel = Ui::PopupPanel(book.root, conflictPage, {940, 1040}, Ui::Tr("cloud_conflict_title"));
    GameObject* window = Ui::WindowOf(panel);
    Ui::Label(window, "Question", Ui::Tr("cloud_conflict_question"), Skin::smallSize, ink, {0.5f, 1},
              {0, -250}, {820, 200}, FontStyle::Regular);
    Ui::Label(window, "DeviceTitle", Ui::Tr("cloud_this_device"), Skin::smallSize, ink, {0.5f, 0.5f},
              {-210, 170}, {400, 60});
    Ui::Label(window, "CloudTitle", Ui::Tr("cloud_the_cloud"), Skin::smallSize, ink, {0.5f, 0.5f}, {210, 170},
              {400, 60});
    Text* device = Ui::Label(window, "Device", "", Skin::smallSize, ink, {0.5f, 0.5f}, {-210, 0}, {400, 280},
                             FontStyle::Regular);
    Text* cloud = Ui::Label(window, "Cloud", "", Skin::smallSize, ink, {0.5f, 0.5f}, {210, 0}, {400, 280},
                            FontStyle::Regular);
    Ui::MakeButton(window, "KeepDevice", Ui::Tr("cloud_keep_device"), {0.5f, 0}, {-210, 110}, {400, 140},
                   [&game = book.game] { Choose(game, true); });
    Ui::MakeButton(window, "KeepCloud", Ui::Tr("cloud_keep_cloud"), {0.5f, 0}, {210, 110}, {400, 140},
                   [&game = book.game] { Choose(game, false); });
    GameObject::Create("CloudConflictWatch", book.root)->AddComponent<ConflictWatch>(book.game, settled, device, cloud);
    book.Popup(conflictPage, panel, 0);
}

Text* transferCode = nullptr;
const bool registered = (Engine::OnReset([] { transferCode = nullptr; }), true);

void AddTransferPopup(PageBook& book) {
    using namespace Skin::Palette;
    CPanel* panel = Ui::PopupPanel(book.root, transferPage, {880, 860}, Ui::Tr("cloud_transfer_title"));
    GameObject* window = Ui::WindowOf(panel);
    Ui::Label(window, "Help", Ui::Tr("cloud_transfer_help"), Skin::smallSize, ink, {0.5f, 1}, {0, -240},
              {780, 200}, FontStyle::Regular);
    // Wide enough for the three groups of a code, "ABCDE-FGHJK-MNPQR".
    transferCode = Ui::Label(window, "Code", "", 60, ink, {0.5f, 0.5f}, {0, 0}, {780, 140});
    Ui::MakeButton(window, "Ok", Ui::Tr("ok"), {0.5f, 0}, {0, 110}, {420, 140}, Ui::Back(window));
    book.Popup(transferPage, panel);
}

}  // namespace

Ui::Caption ProgressSummary(const json& profile) {
    const json inventory = json::parse(Member(profile, "pf_inventory"), nullptr, false);
    const json rooms = json::parse(Member(profile, "pf_deco_complete"), nullptr, false);
    const auto coins = inventory.is_object() ? inventory.find("coins") : inventory.end();
    const int level = std::max(1, Number(profile, "pf_current_level"));
    return Ui::Tr(
        "cloud_summary",
        {std::to_string(level),
         std::to_string(coins != inventory.end() && coins->is_number_integer() ? coins->get<int>() : 0),
         std::to_string(Number(profile, "pf_user_gem")),
         std::to_string(rooms.is_object() ? rooms.size() : 0)});
}

void AddCloudPages(PageBook& book, std::function<bool()> settled) {
    AddConflictPopup(book, settled);
    AddTransferPopup(book);
    AddClaimPages(book);
}

void AddCloudSettings(GameObject* page, const GameContext& game) {
    if (!game.cloud) return;  // the cloud is off without the gateway
    Ui::MakeButton(
        page, "TransferProgress", Ui::Tr("cloud_transfer_title"), {0.5f, 1}, {-228, -1575}, {444, 120},
        [&game] {
            if (!game.cloud || !transferCode) return;
            transferCode->text = "…";
            game.pages->StackPage(transferPage, true);
            game.cloud->MakeTransferCode([](const std::string& error, const json& answer) {
                if (!transferCode) return;
                transferCode->text = error.empty() ? answer.value("code", std::string())
                                                   : LocalizationAssistant::Phrase("cloud_try_later");
                Engine::RequestRedraw();
            });
        },
        {.textSize = 44});
    AddClaimButton(page, game);
}
