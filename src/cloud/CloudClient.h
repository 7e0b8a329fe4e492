#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/Http.h"

// The player's progress on the live-ops server's cloud saves. The player is a random id and a
// secret token made at first use and kept in the sealed store; the token is sent only in request
// bodies to the server and never logged. The profile sent is every "pf_" value of the store.
class CloudClient {
public:
    static constexpr const char* keyPlayer = "cloud_player";
    static constexpr const char* keyToken = "cloud_token";
    static constexpr const char* keyVersion = "cloud_version";  // the server's version last seen

    struct Options {
        std::string url{};     // the server's address, ending with "/"
        std::string apiKey{};  // a secret, sent only in the header x-api-key
        float timeoutSeconds = 5;
    };
    explicit CloudClient(Options options);

    // The stored id and token, made (and flushed) when there are none.
    void EnsureIdentity();
    static nlohmann::json Snapshot();

    using Done = std::function<void(const std::string& error, const nlohmann::json& answer)>;
    // Saves the snapshot against the version last seen; a 409 comes back as the error "conflict"
    // with the server's side in the answer.
    HttpRequestHandle Save(Done done);
    // This device's profile as the cloud's previous generation, the current one untouched (the
    // player chose the cloud's side of a conflict at `version`).
    HttpRequestHandle SavePrevious(int version, Done done);
    // The cloud's side: answer {"version","profile"}; "nothing is saved for this player" (404)
    // when there is none.
    HttpRequestHandle Load(Done done);
    // Replaces every "pf_" value of the store with the profile's (not flushed).
    static void Replace(const nlohmann::json& profile);
    // Saves, then asks for a transfer code: answer {"code","expires"}.
    HttpRequestHandle Link(Done done);
    // Takes a code: the claimed id, token and profile replace this device's, and are flushed. A
    // refusal answers {"status"}: the server's status, 0 when no answer came.
    HttpRequestHandle Claim(const std::string& code, Done done);

private:
    HttpRequestHandle Post(const std::string& route, const nlohmann::json& body,
                           std::function<void(const HttpResponse&)> answered);
    nlohmann::json Identity() const;
    Options options;
    HttpRequestHandle linkStep;  // the code's request, once the save before it is answered
};
