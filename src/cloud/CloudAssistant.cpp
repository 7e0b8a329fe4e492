#include "cloud/CloudAssistant.h"

#include <algorithm>

#include "profile/TarselPrefs.h"

using nlohmann::json;

CloudAssistant::CloudAssistant(CloudClient::Options options) : client(std::move(options)) {}

void CloudAssistant::Start() {
    StartRoutine(Keep(true));
}

Routine CloudAssistant::LoadOnce() {
    client.EnsureIdentity();
    bool answered = false;
    request = client.Load([this, &answered](const std::string& error, const json& answer) {
        answered = true;
        if (!error.empty()) return;  // nothing saved yet, or no server: the first save tells
        const int local = TarselPrefs::GetInt(CloudClient::keyVersion, 0);
        const int remote = answer["version"].get<int>();
        if (remote == local) {
            lastSent = answer["profile"];
        } else if (answer["profile"] != CloudClient::Snapshot()) {
            conflicting = answer["profile"];
            conflictVersion = remote;
        } else {
            TarselPrefs::SetInt(CloudClient::keyVersion, remote);
            lastSent = answer["profile"];
        }
    });
    co_await WaitUntil([&answered, this] { return answered || !request.pending(); });
}

Routine CloudAssistant::SaveNow() {
    bool answered = false;
    json sending = CloudClient::Snapshot();
    ++sends;
    request = client.Save([this, &answered, sending](const std::string& error, const json& answer) {
        answered = true;
        if (error.empty()) {
            lastSent = sending;
            failures = 0;
        } else if (error == "conflict") {
            conflicting = answer.value("profile", json::object());
            conflictVersion = answer.value("version", 0);
        } else {
            ++failures;
        }
    });
    co_await WaitUntil([&answered, this] { return answered || !request.pending(); });
}

Routine CloudAssistant::Keep(bool loadFirst) {
    if (loadFirst) co_await LoadOnce();
    for (;;) {
        if (!conflicting && CloudClient::Snapshot() != lastSent) co_await SaveNow();
        // Offline: 1, 2, 4 … minutes; the timer wakes a resting game only this often.
        co_await WaitRealtime(saveInterval * static_cast<float>(1 << std::min(failures, 6)));
    }
}

void CloudAssistant::KeepThisDevice() {
    if (!conflicting) return;
    // Saved at once over the cloud's version, which becomes the previous generation.
    TarselPrefs::SetInt(CloudClient::keyVersion, conflictVersion);
    TarselPrefs::Save();
    conflicting.reset();
    request.Cancel();  // before its routine, whose state the answer would touch, ends
    StopAllRoutines();
    StartRoutine(Keep(false));
}

void CloudAssistant::KeepTheCloud() {
    if (!conflicting) return;
    const json cloud = *conflicting;
    // This device's side stays on the server as the previous generation, then the cloud's
    // takes its place here.
    previousRequest = client.SavePrevious(conflictVersion, [](const std::string&, const json&) {});
    CloudClient::Replace(cloud);
    TarselPrefs::SetInt(CloudClient::keyVersion, conflictVersion);
    TarselPrefs::Save();
    lastSent = cloud;
    conflicting.reset();
}

void CloudAssistant::MakeTransferCode(CloudClient::Done done) {
    linkRequest = client.Link(std::move(done));
}

void CloudAssistant::ClaimCode(const std::string& code, CloudClient::Done done) {
    claimRequest =
        client.Claim(code, [this, done = std::move(done)](const std::string& error, const json& answer) {
            if (error.empty()) {
                // The claimed progress is what the cloud holds: nothing to send, no choice to make.
                // A save of the progress before, still on its way, would undo the claimed version.
                lastSent = CloudClient::Snapshot();
                conflicting.reset();
                failures = 0;
                request.Cancel();
                StopAllRoutines();
                StartRoutine(Keep(false));
            }
            done(error, answer);
        });
}
