#pragma once
#include <functional>
#include <string>

// What an ad shown is said to have earned, as the network reports it.
struct AdImpression {
    std::string network;
    std::string adUnit;
    std::string placement;
    double revenue = 0;  // US dollars
};

// What the game needs of an ad network: one rewarded and one interstitial unit, the player's
// consent and age, and the callbacks of loading and showing. Callbacks arrive on the main thread,
// from Poll, never from inside the call that caused them.
class AdNetwork {
public:
    enum class Format { Rewarded, Interstitial };

    struct Consent {
        bool userConsent = false;  // without it ads are not personalised
        int age = 18;
    };

    struct Listener {
        std::function<void()> initialized;
        std::function<void(Format)> loaded, loadFailed, displayed, displayFailed, hidden;
        std::function<void()> rewardReceived;  // the rewarded ad was watched far enough to pay
        std::function<void(Format, const AdImpression&)> revenuePaid;
    };

    virtual ~AdNetwork() = default;

    void SetListener(Listener value) { listener = std::move(value); }

    // Brings the network up; `initialized` follows.
    virtual void Initialize(Consent consent) = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    // The player is where personal data needs consent (the GDPR region).
    virtual bool IsGDPRRegion() const = 0;

    // Starts loading an ad of the unit; `loaded` or `loadFailed` follows (a real network may be
    // slow to answer, or never answer).
    virtual void Load(Format format, const std::string& unitId) = 0;
    virtual bool IsReady(Format format) const = 0;
    // Shows the loaded ad: `displayed` (or `displayFailed`), then `hidden`; a rewarded ad watched
    // far enough sends `rewardReceived`, normally before `hidden`.
    virtual void Show(Format format, const std::string& unitId, const std::string& placement) = 0;

    // Called once per frame on the main thread with the real time that passed, in seconds.
    virtual void Poll(float realDelta) = 0;

protected:
    // Calls a listener callback if it is set.
    template <typename F, typename... Args>
    static void Raise(const F& callback, Args&&... args) {
        if (callback) callback(std::forward<Args>(args)...);
    }
    Listener listener;
};
