#include "cloud/CloudCommands.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

namespace {

using nlohmann::json;

// Polls the client until the request is answered or gives up; the answer's error, if any.
int Wait(const CloudClient::Options& options,
         const std::function<HttpRequestHandle(CloudClient&, CloudClient::Done)>& start,
         const std::function<json(const json&)>& printed) {
    if (options.url.empty()) {
        std::fputs("quorlin: the cloud save needs the gateway's address (--gateway-url)\n", stderr);
        return 1;
    }
    CloudClient client(options);
    std::optional<std::string> error;
    json answer;
    HttpRequestHandle request = start(client, [&](const std::string& failed, const json& body) {
        error = failed;
        answer = body;
    });
    // A link is two requests in turn, each with its own time-out.
    auto giveUp =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(2 * options.timeoutSeconds + 1);
    while (!error && std::chrono::steady_clock::now() < giveUp) {
        Http::client().Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!error) error = "the server did not answer in time";
    if (!error->empty()) {
        std::fprintf(
            stderr, "quorlin: cloud: %s\n",
            *error == "conflict" ? "the server holds newer progress from another device" : error->c_str());
        return 1;
    }
    std::puts(printed(answer).dump().c_str());
    return 0;
}

}  // namespace

int RunCloudLink(const CloudClient::Options& options) {
    return Wait(
        options, [](CloudClient& client, CloudClient::Done done) { return client.Link(std::move(done)); },
        [](const json& answer) {
            return json{{"code", answer["code"]}, {"expires", answer.value("expires", "")}};
        });
}

int RunCloudClaim(const CloudClient::Options& options, const std::string& code) {
    return Wait(
        options,
        [&code](CloudClient& client, CloudClient::Done done) { return client.Claim(code, std::move(done)); },
        [](const json& answer) {
            return json{{"claimed", true},
                        {"version", answer["version"]},
                        {"level", answer["profile"].value("pf_current_level", "")}};
        });
}
