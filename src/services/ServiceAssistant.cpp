#include "services/ServiceAssistant.h"

#include "board/FieldAssistant.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "profile/ProfileAssistant.h"
#include "screens/CPanel.h"
#include "screens/UIAssistant.h"
#include "services/TrackingAssistant.h"
#include "utils/ProjectParameters.h"
#include "utils/Utils.h"

using Pellic::Utils::Utils;

ServiceAssistant* ServiceAssistant::main = nullptr;

namespace {
const bool registered = (Engine::OnReset([] { ServiceAssistant::main = nullptr; }), true);

bool NoPanelAnimates() {
    return CPanel::uiAnimation == 0;
}

std::string WithLanguage(std::string form) {
    if (auto at = form.find("{0}"); at != std::string::npos) form.replace(at, 3, Utils::GetISOLanguage());
    return form;
}
}  // namespace

void ServiceAssistant::Report(const std::string& action) const {
    TrackingAssistant::EventLoggingButton(game.pages ? game.pages->CurrentPageLower() : "",
                                          action);
}

bool ServiceAssistant::ShowRateIt() {
    if (!game.profile || !ProjectParameters::main || !game.pages) return false;
    const UserProfile& profile = game.profile->local_profile;
    if (profile.current_level <= ProjectParameters::main->show_rateit_level) return false;
    if (profile.rateit_time >= DateTime::Now()) return false;
    if (rate_it_showed) return false;
    // Counted when shown: a prompt closed without an answer must not take the place of every
    // later level start in this run.
    rate_it_showed = true;
    game.pages->ShowPage("RateIt");
    return true;
}

void ServiceAssistant::RateIt() {
    if (!options.links.storePage.empty()) OpenNativeWebView(options.links.storePage);
    Report("rateit");
    rate_it_showed = true;
    SaveRateitTime();
}

void ServiceAssistant::RateLater() {
    Report("ratelater");
    rate_it_showed = true;
    SaveRateitTime();
}

void ServiceAssistant::RateNoThanks() {
    Report("ratenothanks");
    rate_it_showed = true;
    SaveRateitTime();
}

void ServiceAssistant::SaveRateitTime() {
    if (game.profile)
        game.profile->local_profile.rateit_time = DateTime::Now().AddDays(7);
}

void ServiceAssistant::DownloadUpdate() {
    if (!options.links.storePage.empty()) OpenNativeWebView(options.links.storePage);
    Report("update");
    // Back to the page under it, so the start-up that waits on the answer goes on.
    if (game.pages && game.pages->CurrentPage == "Update")
        game.pages->ShowPreviousPage();
}

void ServiceAssistant::VisitFanpage() {
    OpenNativeWebView(options.links.socialPage);
    Report("visitfanpage");
}

void ServiceAssistant::VisitLater() {
    Report("visitfanpagelater");
    visit_fanpage_showed = true;
    SaveRateitTime();
}

void ServiceAssistant::VisitNoThanks() {
    Report("visitfanpagenothanks");
    visit_fanpage_showed = true;
    SaveRateitTime();
}

void ServiceAssistant::HelpShiftSupport() {
    OpenNativeWebView(options.links.helpDesk);
    Report("helpdesk");
}

std::string ServiceAssistant::PrivacyURL() const {
    return WithLanguage(options.links.privacyPage);
}

std::string ServiceAssistant::TermsURL() const {
    return WithLanguage(options.links.termsPage);
}

void ServiceAssistant::OpenPrivacyURL() {
    OpenNativeWebView(PrivacyURL());
    Report("privacy");
}

void ServiceAssistant::OpenTermsURL() {
    OpenNativeWebView(TermsURL());
    Report("terms");
}

void ServiceAssistant::OpenDeveloperGames() {
    OpenNativeWebView(options.links.developerPage);
    Report("developerpage");
}

void ServiceAssistant::ShowAchivements() {
    Report("achivements");
    if (game.pages) game.pages->StackPage("Achievements", true);
}

void ServiceAssistant::ShowLeaderBoard() {
    Report("leaderboard");
}

void ServiceAssistant::SharingJust() {
    OnSharing(false, nullptr);
}

void ServiceAssistant::OnSharing(bool screenshot, SharingCallback callback) {
    StartRoutine(SharingRoutine(screenshot, std::move(callback)));
}

Routine ServiceAssistant::SharingRoutine(bool screenshot, SharingCallback callback) {
    co_await EndOfFrame();  // the screen as this frame left it
    SharingService::Share share{.subject = options.storeTitle + " - DOWNLOAD NOW!",
                                .link = options.links.shareLink};
    if (screenshot && Application::readScreen) share.picture = Application::readScreen();
    SharingService::Outcome outcome;
    if (options.sharing) outcome = options.sharing->Hand(share);
    outcome.withPicture = screenshot;
    Report("share");
    if (callback) callback();
    if (options.shared) options.shared(outcome);
}

void ServiceAssistant::Quit() {
    Application::Quit();
}

void ServiceAssistant::OpenNativeWebView(const std::string& aParam) {
    if (aParam.empty()) return;
    auto opening = Application::OpenURL(aParam);
    if (main) main->StartRoutine(main->WatchOpening(std::move(opening), aParam));
}

Routine ServiceAssistant::WatchOpening(std::function<Application::UrlOpening()> opening, std::string address) {
    // The press's own page change (a prompt closing) goes first.
    co_await NextFrame();
    Application::UrlOpening answer;
    while ((answer = opening()) == Application::UrlOpening::Waiting) co_await WaitRealtime(0.05f);
    if (answer == Application::UrlOpening::Opened) co_return;
    const bool copied = Application::setClipboardText && Application::setClipboardText(address);
    co_await Utils::WaitFor(NoPanelAnimates, 0);
    if (options.linkNotOpened) options.linkNotOpened(address, copied);
}

void ServiceAssistant::LevelMapPopup(EventPopup evt) {
    StartRoutine(LevelMapPopupRoutine(evt));
}

Routine ServiceAssistant::LevelMapPopupRoutine(EventPopup) {
    co_await Utils::WaitFor(
        [this] { return NoPanelAnimates() && (!options.syncDone || options.syncDone()); }, 0);
    UIAssistant* ui = game.pages;
    if (!ui) co_return;
    ui->ShowPage("MainUI");
    if (FieldAssistant::main) FieldAssistant::main->RemoveField();
    co_await Utils::WaitFor(NoPanelAnimates, 0);
    if (!daily_reward_showed && game.profile &&
        game.profile->local_profile.week_reward < DateTime::Now()) {
        daily_reward_showed = true;
        ui->StackPage("WeekReward", false);
    }
    if (ui->IsExistStackPage()) ui->ShowPreviousPage();
}
