#pragma once
#include <optional>
#include <vector>

#include "platform/services/AdNetwork.h"
#include "platform/services/DelayedAnswers.h"

// The ad network of the desktop: no advertiser and no money, but every answer a real network
// gives. Loads answer after a short delay; a shown ad is a full-screen "Test advertisement" that
// the game draws from `showing()`, counting down in the time Poll is given, and that the player may
// close early (a rewarded ad then pays nothing). How it answers is fixed by its fill.
class SandboxAdNetwork : public AdNetwork {
public:
    enum class Fill {
        Ok,      // loads arrive; a watched rewarded ad pays before it hides
        Fail,    // loads arrive, but showing fails
        NoFill,  // every load fails
        Late,    // as Ok, but the reward comes just after the ad hides
    };

    struct Options {
        Fill fill = Fill::Ok;
        float loadSeconds = 1;
        float adSeconds = 5;             // the countdown of a shown ad
        float lateRewardSeconds = 0.3f;  // how long after hiding a late reward arrives
        bool gdprRegion = true;          // ask for consent, as where the law requires it
    };

    // The ad on the screen now.
    struct Showing {
        Format format;
        std::string placement;
        float secondsLeft;
        float seconds;
    };

    explicit SandboxAdNetwork(Options options) : options(options) {}

    void Initialize(Consent consent) override;
    void SetHasUserConsent(bool consent) override { this->consent.userConsent = consent; }
    bool IsGDPRRegion() const override { return options.gdprRegion; }
    void Load(Format format, const std::string& unitId) override;
    bool IsReady(Format format) const override { return ready[Index(format)]; }
    void Show(Format format, const std::string& unitId, const std::string& placement) override;
    void Poll(float realDelta) override;

    const std::optional<Showing>& showing() const { return current; }
    const Consent& consentGiven() const { return consent; }
    // The player closed the ad before its end: it hides and a rewarded ad pays nothing.
    void Close();

private:
    static size_t Index(Format format) { return format == Format::Rewarded ? 0 : 1; }
    void After(float seconds, std::function<void()> action) { answers.After(seconds, std::move(action)); }
    void Finish();

    Options options;
    Consent consent;
    bool ready[2] = {false, false};
    bool loading[2] = {false, false};
    std::optional<Showing> current;
    DelayedAnswers answers;
};
