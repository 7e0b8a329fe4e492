#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"
#include "platform/services/SharingService.h"
#include "utils/GameContext.h"

// The game's outward actions: the rating prompt and its answers, the store page (to rate or to
// update), the social page, the help desk, the privacy and terms pages, the developer page,
// sharing, the achievements, quitting, and the return to the level map with its popups. Every
// button operation reports a button event with the current page's name and its action word.
class ServiceAssistant : public Component {
public:
    enum class EventPopup { NONE = 0, EVENT_WIN = 1, EVENT_STARTUP = 2 };
    using SharingCallback = std::function<void()>;

    // The addresses the game opens (settings). In the privacy and terms pages "{0}" stands for
    // the player's language suffix ("_kr" in Korean, else nothing).
    struct Links {
        std::string storePage{};  // this game's store page; empty where there is none
        std::string shareLink{};  // the download link a share carries
        std::string socialPage{};
        std::string helpDesk{};
        std::string privacyPage{};
        std::string termsPage{};
        std::string developerPage{};
    };
    struct Options {
        Links links{};
        std::string storeTitle = "Quorlin";
        std::shared_ptr<SharingService> sharing{};  // none: a share copies and keeps nothing
        // Told where a share went, once it is handed on (the message page).
        std::function<void(const SharingService::Outcome&)> shared{};
        // Told of an address no browser opened, and whether it is on the clipboard instead.
        std::function<void(const std::string& address, bool copied)> linkNotOpened{};
        // The profile's sync with the server has settled: the map's popups wait for it.
        std::function<bool()> syncDone{};
    };

    static ServiceAssistant* main;

    // Each lives for one run.
    bool rate_it_showed = false;        // the rating prompt was shown in this run
    bool visit_fanpage_showed = false;  // the social-page prompt was answered in this run
    bool daily_reward_showed = false;   // the weekly bonus popup was queued in this run

    ServiceAssistant(Options options, const GameContext& game) : options(std::move(options)), game(game) {}

    // Before the next level: opens "RateIt" when it is due and says whether it did. Once shown it
    // counts as shown, however it is closed, so the next "Next" starts the level.
    bool ShowRateIt();
    void RateIt();
    void RateLater();
    void RateNoThanks();
    // The prompt may come again 7 days from now.
    void SaveRateitTime();

    void DownloadUpdate();
    void VisitFanpage();
    // The social-page prompt's other answers; either holds the rating prompt back 7 days too.
    void VisitLater();
    void VisitNoThanks();
    void HelpShiftSupport();
    void OpenPrivacyURL();
    void OpenTermsURL();
    void OpenDeveloperGames();
    // The player's lifetime counters, on the page "Achievements".
    void ShowAchivements();
    // No leaderboards yet: the press is only reported.
    void ShowLeaderBoard();
    // Hands on the subject and download link, with a picture of the screen when screenshot is
    // set; callback runs once it has gone.
    void OnSharing(bool screenshot, SharingCallback callback);
    // The link alone, without a picture.
    void SharingJust();
    void Quit();
    // Opens an address in the desktop's browser (web addresses only). When no browser opens it,
    // the address goes on the clipboard and the player is told so.
    static void OpenNativeWebView(const std::string& aParam);

    // The share link, and the addresses with the player's language filled in.
    std::string GetOneLink() const { return options.links.shareLink; }
    std::string PrivacyURL() const;
    std::string TermsURL() const;

    // Back to the level map with its popups (the weekly bonus when due); after start-up and after
    // a level.
    void LevelMapPopup(EventPopup evt);

protected:
    void Awake() override { main = this; }
    void OnDestroy() override {
        if (main == this) main = nullptr;
    }

private:
    Routine LevelMapPopupRoutine(EventPopup evt);
    Routine SharingRoutine(bool screenshot, SharingCallback callback);
    Routine WatchOpening(std::function<Application::UrlOpening()> opening, std::string address);
    void Report(const std::string& action) const;
    Options options;
    const GameContext& game;  // the profile and the pages
};
