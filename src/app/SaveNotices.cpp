#include "app/SaveNotices.h"

#include <deque>

#include "app/Startup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Text.h"
#include "profile/TarselPrefs.h"
#include "screens/LocalizationAssistant.h"
#include "screens/PageBook.h"
#include "screens/Skin.h"
#include "screens/UIAssistant.h"
#include "screens/Ui.h"
#include "utils/Utils.h"

namespace {

std::string recovery;  // set before the scene exists
const bool registered = (Engine::OnReset([] { recovery.clear(); }), true);

constexpr const char* pageName = "SaveNotice";

class SaveNotices : public Component {
public:
    SaveNotices(const GameContext& game, Text* message) : game(game), message(message) {}

protected:
    void Start() override {
        if (!recovery.empty()) Tell(LocalizationAssistant::Phrase("save_recovered", {recovery}));
        recovery.clear();
        // Saves made while the scene was built have already been tried.
        if (!TarselPrefs::saveProblem().empty()) TellSaveProblem(TarselPrefs::saveProblem());
        TarselPrefs::onSaveProblem.push_back(
            [this](const std::string& problem) { TellSaveProblem(problem); });
    }

private:
    void TellSaveProblem(const std::string& problem) {
        Tell(LocalizationAssistant::Phrase("save_problem", {problem}));
    }
    void Tell(std::string text) {
        waiting.push_back(std::move(text));
        if (!showing) StartRoutine(ShowAll());
    }
    // One notice at a time, each once the start-up has opened the first page and nothing animates.
    Routine ShowAll() {
        showing = true;
        while (!waiting.empty()) {
            co_await Pellic::Utils::Utils::WaitFor(
                [this] {
                    return game.pages && CPanel::uiAnimation == 0 && StartupSettled(game) &&
                           game.pages->CurrentPage != pageName;
                },
                0.2f);
            message->text = waiting.front();
            waiting.pop_front();
            game.pages->StackPage(pageName, true);
        }
        showing = false;
    }

    const GameContext& game;  // the pages
    Text* message;
    std::deque<std::string> waiting;
    bool showing = false;
};

}  // namespace

void AnnounceSaveRecovery(std::string notice) {
    recovery = std::move(notice);
}

void AddSaveNotices(PageBook& book) {
    GameObject* root = book.root;
    using namespace Skin::Palette;
    CPanel* panel = Ui::PopupPanel(root, pageName, {900, 820}, Ui::Tr("save_title"));
    GameObject* window = Ui::WindowOf(panel);
    Text* message = Ui::Label(window, "Message", "", Skin::smallSize, ink, {0.5f, 0.5f}, {0, 40}, {780, 400},
                              FontStyle::Regular);
    Ui::MakeButton(window, "Ok", Ui::Tr("ok"), {0.5f, 0}, {0, 120}, {420, 150},
                   [&game = book.game] { game.pages->ShowPreviousPage(); });
    // Beside the popup, not in it: the popup sleeps while hidden, the notices must not.
    GameObject::Create("SaveNotices", root)->AddComponent<SaveNotices>(book.game, message);
    book.Popup(pageName, panel);
}
