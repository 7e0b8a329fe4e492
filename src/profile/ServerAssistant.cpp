/*
 * Posts JSON to the gateway's named functions and passes the answer to a callback. The version
 * read runs as a routine that builds its body and awaits LambdaInvoke, which sleeps until the HTTP
 * client has filled in the response. The deadline is copied into the request as it is built, so it
 * has to be set before the call starts.
 */
#include "profile/ServerAssistant.h"

#include <cassert>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/services/Http.h"
#include "utils/ProjectParameters.h"
#include "utils/Utils.h"

ServerAssistant* ServerAssistant::main = nullptr;

namespace {
const bool registered = (Engine::OnReset([] { ServerAssistant::main = nullptr; }), true);
}

Routine ServerAssistant::LambdaInvoke(std::string funcName, std::string postData, InvokeCallback callback) {
    // This exit leaves the callback uncalled, so a caller waits for the routine to end, not for
    // the callback.
    if (!Pellic::Utils::Utils::IsNetwrokAvailable() || options.gatewayUrl.empty()) co_return;
    assert(ProjectParameters::main && "the scene holds the project parameters");

    HttpRequest request{
        .method = HttpRequest::Method::Post,
        .url = options.gatewayUrl + funcName + "/",
        .headers = {{"Content-Type", "application/json"}, {"x-api-key", options.apiKey}},
        .body = std::move(postData),
        .timeoutSeconds = static_cast<float>(ProjectParameters::main->server_time_out),
        .deadline = deadline,
    };
    // Declared before the handle and therefore destroyed after it: the client's callback writes
    // here by reference, and a stopped routine cancels the request while this still exists.
    std::optional<HttpResponse> response;
    // The handle lives in this routine: stopping the routine cancels the request with it.
    HttpRequestHandle pending =
        Http::client().Send(std::move(request), [&response](const HttpResponse& r) { response = r; });
    co_await WaitUntil([&response] { return response.has_value(); });

    if (response->ok())
        callback("", response->body);
    else
        callback(response->error, "");
}

std::string ServerAssistant::VersionReadBody() {
    // ordered_json keeps the members in the order the gateway documents them.
    nlohmann::ordered_json body;
    body["operation"] = "read";
    body["payload"]["TableName"] = "VersionData";
    body["payload"]["Key"]["Title"] = Application::productName;
    body["payload"]["Key"]["Platform"] = Application::platform;
    return body.dump();
}

Routine ServerAssistant::GetVersion(InvokeCallback callback) {
    co_await LambdaInvoke("dynamodb", VersionReadBody(), std::move(callback));
}

RoutineHandle ServerAssistant::WaitGetVersion(InvokeCallback callback) {
    return StartRoutine(GetVersion(std::move(callback)));
}
