#pragma once
#include <optional>

#include <nlohmann/json.hpp>

#include "cloud/CloudClient.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

// Keeps the player's progress in the cloud while the game runs: asks for the cloud's side once at
// start (never holding up the first page), then sends the profile when it has changed, at most
// once a minute, retrying with back-off while the server cannot be reached. When the cloud holds
// progress this device has not seen (another device played), nothing is sent until the player
// chooses a side; the other side stays on the server as the previous generation.
class CloudAssistant : public Component {
public:
    static constexpr float saveInterval = 60;  // real seconds between saves at most

    explicit CloudAssistant(CloudClient::Options options);

    // The cloud's profile while the player has a choice to make; empty otherwise.
    const std::optional<nlohmann::json>& conflict() const { return conflicting; }
    // The player's choice: this device's progress over the cloud's, or the cloud's in its place.
    void KeepThisDevice();
    void KeepTheCloud();

    // Asks for a transfer code for another device; done gets {"code","expires"} or the error.
    void MakeTransferCode(CloudClient::Done done);
    // Takes another device's progress by its transfer code (the player has confirmed); from then
    // on the cloud keeps the claimed progress. done hears as CloudClient::Claim's does.
    void ClaimCode(const std::string& code, CloudClient::Done done);
    static nlohmann::json Snapshot() { return CloudClient::Snapshot(); }

    // Sends done and retries so far, for tests.
    int sent() const { return sends; }

protected:
    void Start() override;

private:
    Routine Keep(bool loadFirst);
    Routine LoadOnce();
    Routine SaveNow();

    CloudClient client;
    HttpRequestHandle request, previousRequest, linkRequest, claimRequest;
    std::optional<nlohmann::json> conflicting;
    int conflictVersion = 0;
    nlohmann::json lastSent;  // the profile the cloud is known to hold
    int failures = 0, sends = 0;
};
