#include "cloud/CloudClaimPages.h"

#include <cctype>
#include <string_view>
#include <vector>

#include "cloud/CloudAssistant.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Text.h"
#include "profile/ProfileAssistant.h"
#include "profile/UserProfileUtils.h"
#include "screens/ItemCounter.h"
#include "screens/PageBook.h"
#include "screens/Skin.h"
#include "screens/UIAssistant.h"
#include "screens/Ui.h"

using nlohmann::json;

namespace {

constexpr const char* claimPage = "CloudClaim";
constexpr const char* confirmPage = "CloudClaimConfirm";
// Transfer codes as the server makes them: fifteen of these letters (none that looks like
// another), shown in three groups of five.
constexpr std::string_view codeLetters = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
constexpr size_t codeLength = 15, codeGroup = 5;

// The code as the player types it, a character in each of its places, and what the last claim
// came to.
class CodeEntry : public Component {
public:
    static CodeEntry* main;

    CodeEntry(const GameContext& game, std::vector<Text*> places, Text* message)
        : game(game), places(std::move(places)), message(message) {}
    const GameContext& game;

    // A clean field each time the page opens.
    void Open() {
        code.clear();
        claiming = false;
        Show();
        Ui::SetCaption(message, "");
    }
    // The code's letters, in capitals, up to its length; erase takes the last one back. The
    // dashes between groups, and letters no code holds, are passed over.
    bool Type(char32_t c) {
        if (!gameObject->activeInHierarchy() || !game.pages || game.pages->CurrentPage != claimPage ||
            claiming)
            return false;
        if (c == EventSystem::erase && !code.empty()) code.pop_back();
        const char upper = c < 128 ? static_cast<char>(std::toupper(static_cast<int>(c))) : '\0';
        if (upper && codeLetters.find(upper) != std::string_view::npos && code.size() < codeLength) code += upper;
        Show();
        return true;
    }
    void AskToConfirm() {
        if (claiming) return;
        if (code.size() != codeLength) return Ui::SetCaption(message, Ui::Tr("cloud_claim_short"));
        game.pages->StackPage(confirmPage, true);
    }
    void Claim() {
        if (claiming || !game.cloud) return;
        claiming = true;
        Ui::SetCaption(message, Ui::Tr("cloud_claiming"));
        game.cloud->ClaimCode(code, [this](const std::string& error, const json& answer) {
            if (main != this) return;
            claiming = false;
            Ui::SetCaption(message, Ui::Tr(Outcome(error, answer)));
            if (error.empty()) Claimed();
            Engine::RequestRedraw();
        });
    }

protected:
    void Awake() override {
        main = this;
        EventSystem::AddTypingHandler([](char32_t c) { return main && main->Type(c); });
    }
    void OnDestroy() override {
        if (main == this) main = nullptr;
    }

private:
    static const char* Outcome(const std::string& error, const json& answer) {
        if (error.empty()) return "cloud_claim_done";
        const long status = answer.value("status", -1L);
        return status == 404 ? "cloud_claim_unknown" : status == 0 ? "cloud_offline" : "cloud_try_later";
    }
    // The game goes on with the claimed progress; the code is spent.
    void Claimed() {
        if (game.profile) game.profile->local_profile = UserProfileUtils::ReadProfileFromDevice();
        ItemCounter::RefreshAll();
        code.clear();
        Show();
    }
    void Show() {
        for (size_t i = 0; i < places.size(); ++i) places[i]->text = i < code.size() ? code.substr(i, 1) : "";
    }

    std::vector<Text*> places;
    Text* message;
    std::string code;
    bool claiming = false;
};

CodeEntry* CodeEntry::main = nullptr;
const bool registered = (Engine::OnReset([] { CodeEntry::main = nullptr; }), true);

void AddClaimPopup(PageBook& book) {
    using namespace Skin::Palette;
    CPanel* panel = Ui::PopupPanel(book.root, claimPage, {880, 900}, Ui::Tr("cloud_enter_code"));
    GameObject* window = Ui::WindowOf(panel);
    Ui::Label(window, "Help", Ui::Tr("cloud_claim_help"), Skin::smallSize, ink, {0.5f, 1}, {0, -250},
              {780, 120}, FontStyle::Regular);
    GameObject* code = Ui::Node("Code", window, {0.5f, 0.5f}, {0, 40}, {760, 130});
    std::vector<Text*> places;
    constexpr float step = 48, groupGap = 22;  // 15 places and two gaps fill the 760 of the row
    for (size_t i = 0; i < codeLength; ++i) {
        const float x = step / 2 + step * static_cast<float>(i) + groupGap * static_cast<float>(i / codeGroup);
        GameObject* place = Ui::Node(std::to_string(i), code, {0, 0.5f}, {x, 0}, {44, 100});
        Ui::AddImage(place, Skin::Rounded(), paperEdge);
        places.push_back(Ui::Label(place, "Character", "", 48, ink, {0.5f, 0.5f}, {0, 0}, {44, 100}));
    }
    Text* message = Ui::Label(window, "Message", "", Skin::smallSize, ink, {0.5f, 0.5f}, {0, -120},
                              {780, 110}, FontStyle::Regular);
    auto* entry = window->AddComponent<CodeEntry>(book.game, places, message);
    Ui::MakeButton(window, "Claim", Ui::Tr("cloud_claim"), {0.5f, 0}, {-210, 110}, {400, 140},
                   [entry] { entry->AskToConfirm(); });
    Ui::MakeButton(window, "Close", Ui::Tr("close"), {0.5f, 0}, {210, 110}, {400, 140}, Ui::Back(window),
                   {.face = orange});
    book.Popup(claimPage, panel);
}

void AddConfirmPopup(PageBook& book) {
    using namespace Skin::Palette;
    CPanel* panel = Ui::PopupPanel(book.root, confirmPage, {880, 620}, Ui::Tr("cloud_claim_confirm_title"));
    GameObject* window = Ui::WindowOf(panel);
    Ui::Label(window, "Question", Ui::Tr("cloud_claim_confirm"), Skin::smallSize, ink, {0.5f, 0.5f}, {0, 40},
              {780, 260}, FontStyle::Regular);
    Ui::MakeButton(window, "Replace", Ui::Tr("cloud_replace"), {0.5f, 0}, {-210, 110}, {400, 140},
                   [window] {
                       Ui::GoBack(window);
                       if (CodeEntry::main) CodeEntry::main->Claim();
                   },
                   {.face = red});
    Ui::MakeButton(window, "Cancel", Ui::Tr("cancel"), {0.5f, 0}, {210, 110}, {400, 140}, Ui::Back(window),
                   {.face = orange});
    book.Popup(confirmPage, panel);
}

}  // namespace

void AddClaimPages(PageBook& book) {
    AddClaimPopup(book);
    AddConfirmPopup(book);
}

void AddClaimButton(GameObject* page, const GameContext& game) {
    if (!game.cloud) return;  // the cloud is off without the gateway
    Ui::MakeButton(page, "EnterCode", Ui::Tr("cloud_enter_code"), {0.5f, 1}, {228, -1575}, {444, 120},
                   [&game] {
                       if (!game.cloud) return;
                       game.pages->StackPage(claimPage, true);
                       if (CodeEntry::main) CodeEntry::main->Open();  // awake once the page has first shown
                   },
                   {.textSize = 44});
}
