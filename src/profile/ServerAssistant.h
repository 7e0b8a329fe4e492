#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Component.h"

// The game's client of its own back end: an HTTP gateway of named functions, each called with a
// POST of a JSON body and the API key. Without a gateway address or a network nothing is sent.
class ServerAssistant : public Component {
public:
    // error is empty on success; data is empty whenever error is not.
    using InvokeCallback = std::function<void(const std::string& error, const std::string& data)>;

    struct Options {
        std::string gatewayUrl{};  // ends in "/prod/"; empty leaves the game offline
        std::string apiKey{};
    };

    static ServerAssistant* main;
    // A moment on the HTTP client's clock by which calls end (the start-up's network deadline).
    std::optional<double> deadline;

    explicit ServerAssistant(Options options) : options(std::move(options)) {}

    // One call of the function funcName. Ends at once, without calling back, when there is no
    // network or no gateway; otherwise calls back once, when the answer or the time-out comes.
    Routine LambdaInvoke(std::string funcName, std::string postData, InvokeCallback callback);
    // Starts the read of the game's version record; wait on the handle, the callback gets the outcome.
    RoutineHandle WaitGetVersion(InvokeCallback callback);

    // The body of the version read: product name and platform as the record's key.
    static std::string VersionReadBody();

protected:
    void Awake() override { main = this; }
    void OnDestroy() override {
        if (main == this) main = nullptr;
    }

private:
    Routine GetVersion(InvokeCallback callback);
    Options options;
};
