#pragma once
#include <string>
#include <vector>

#include "platform/services/AdNetwork.h"

// The test double of the ad network: it records what the game asks and answers only when the
// test says so, in the next Poll, as a network's callbacks would come.
class ScriptedAdNetwork : public AdNetwork {
public:
    struct Call {
        std::string what;  // "load", "show"
        Format format;
        double at;  // the engine's real time of the call
    };
    std::vector<Call> calls;
    Consent consent;
    bool initializeCalled = false;
    bool gdprRegion = false;

    // How many loads or shows of a format were asked for.
    int Count(const std::string& what, Format format) const;

    // The test's answers, delivered at the next Poll.
    void Initialized();
    void Loaded(Format format);
    void LoadFailed(Format format);
    void DisplayFailed(Format format);
    void Displayed(Format format);
    void Reward();
    void Hidden(Format format);

    void Initialize(Consent given) override;
    void SetHasUserConsent(bool value) override { consent.userConsent = value; }
    bool IsGDPRRegion() const override { return gdprRegion; }
    void Load(Format format, const std::string& unitId) override;
    bool IsReady(Format format) const override { return ready[format == Format::Rewarded ? 0 : 1]; }
    void Show(Format format, const std::string& unitId, const std::string& placement) override;
    void Poll(float realDelta) override;

private:
    bool ready[2] = {false, false};
    std::vector<std::function<void()>> answers;
};
