#include "services/ServicePages.h"

#include <deque>
#include <map>

#include "platform/engine/Engine.h"
#include "platform/engine/Text.h"
#include "screens/LocalizationAssistant.h"
#include "screens/PageBook.h"
#include "screens/Skin.h"
#include "screens/UIAssistant.h"
#include "screens/Ui.h"
#include "services/Consent.h"
#include "utils/Utils.h"

namespace {

constexpr const char* reminderPage = "Reminder";
constexpr const char* consentPage = "Consent";

// Opens its popup for each message in turn, once the game has settled.
class PopupQueue : public Component {
public:
    PopupQueue(const GameContext& game, std::string page, std::function<bool()> settled, Text* title,
               Text* message)
        : game(game), page(std::move(page)), settled(std::move(settled)), title(title), message(message) {}

    void Tell(std::string heading, std::string text) {
        waiting.emplace_back(std::move(heading), std::move(text));
        if (!showing) StartRoutine(ShowAll());
    }

private:
    Routine ShowAll() {
        showing = true;
        while (!waiting.empty()) {
            co_await Pellic::Utils::Utils::WaitFor(
                [this] {
                    return game.pages && CPanel::uiAnimation == 0 && (!settled || settled()) &&
                           game.pages->CurrentPage != page;
                },
                0.2f);
            if (title) title->text = waiting.front().first;
            message->text = waiting.front().second;
            waiting.pop_front();
            game.pages->StackPage(page, true);
        }
        showing = false;
    }

    const GameContext& game;  // the pages
    std::string page;
    std::function<bool()> settled;
    Text* title;
    Text* message;
    std::deque<std::pair<std::string, std::string>> waiting;
    bool showing = false;
};

PopupQueue* reminders = nullptr;
const bool registered = (Engine::OnReset([] { reminders = nullptr; }), true);

// The pages of the main screen: the map and the strip beside it, where the bonuses a reminder
// speaks of are. A reminder waits there rather than stopping a level being played or a popup.
bool OnMainScreen(const GameContext& game) {
    return game.pages && (game.pages->CurrentPage == "MainUI" || game.pages->CurrentPage == "LevelList");
}

void AddReminderPopup(PageBook& book, const std::function<bool()>& settled) {
    using namespace Skin::Palette;
    CPanel* panel = Ui::PopupPanel(book.root, reminderPage, {880, 760}, Ui::Tr("reminder_title"));
    GameObject* window = Ui::WindowOf(panel);
    Ui::Icon(window, "\xE2\x8F\xB0", 110, {0.5f, 1}, {0, -220});
    Text* title = Ui::Label(window, "Title", NotificationPhrase("noti_hourly_title"), Skin::bodySize, ink,
                            {0.5f, 0.5f}, {0, 60}, {760, 90});
    Text* message = Ui::Label(window, "Message", NotificationPhrase("noti_hourly"), Skin::smallSize, ink,
                              {0.5f, 0.5f}, {0, -40}, {760, 150}, FontStyle::Regular);
    Ui::MakeButton(window, "Ok", Ui::Tr("ok"), {0.5f, 0}, {0, 110}, {420, 140}, Ui::Back(window));
    // Beside the popup, not in it: the popup sleeps while hidden, the queue must not.
    reminders =
        GameObject::Create("Reminders", book.root)
            ->AddComponent<PopupQueue>(
                book.game, reminderPage,
                [settled, &game = book.game] { return (!settled || settled()) && OnMainScreen(game); }, title,
                message);
    book.Popup(reminderPage, panel);
}

void Answer(const std::function<void()>& agreeTerms, bool yes, const GameObject* window) {
    if (yes)
        agreeTerms();
    else
        Consent::Record(false);
    Ui::GoBack(window);
}

void AddConsentPrompt(PageBook& book, const std::function<bool()>& settled,
                      const std::function<void()>& agreeTerms) {
    using namespace Skin::Palette;
    CPanel* panel = Ui::PopupPanel(book.root, consentPage, {920, 1120}, Ui::Tr("consent_title"));
    GameObject* window = Ui::WindowOf(panel);
    Ui::Icon(window, "\xF0\x9F\x93\x8A", 110, {0.5f, 1}, {0, -220});
    Text* message = Ui::Label(window, "Message", Ui::Tr("consent_question"), Skin::smallSize, ink,
                              {0.5f, 0.5f}, {0, 40}, {800, 460}, FontStyle::Regular);
    Ui::MakeButton(window, "Yes", Ui::Tr("consent_allow"), {0.5f, 0}, {0, 270}, {520, 150},
                   [agreeTerms, window] { Answer(agreeTerms, true, window); });
    Ui::MakeButton(window, "No", Ui::Tr("consent_deny"), {0.5f, 0}, {0, 100}, {520, 130},
                   [agreeTerms, window] { Answer(agreeTerms, false, window); }, {paperEdge, ink, 48});
    auto* queue = GameObject::Create("ConsentPrompt", book.root)
                      ->AddComponent<PopupQueue>(book.game, consentPage, settled, nullptr, message);
    // Closing the popup without an answer leaves the question open: it is asked again next start.
    if (Consent::PromptWanted()) queue->Tell("", LocalizationAssistant::Phrase("consent_question"));
    book.Popup(consentPage, panel, 0);
}

}  // namespace

void AddServicePages(PageBook& book, std::function<bool()> settled, std::function<void()> agreeTerms) {
    AddReminderPopup(book, settled);
    AddConsentPrompt(book, settled, agreeTerms);
}

void ShowReminderInGame(const std::string& title, const std::string& body) {
    if (reminders) reminders->Tell(title, body);
}

std::string NotificationPhrase(const std::string& key) {
    return LocalizationAssistant::Phrase(key);
}
