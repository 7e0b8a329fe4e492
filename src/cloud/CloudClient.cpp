#include "cloud/CloudClient.h"

#include <sodium.h>

#include "profile/TarselPrefs.h"

using nlohmann::json;

namespace {

std::string RandomText(std::size_t bytes) {
    std::string raw(bytes, '\0');
    randombytes_buf(raw.data(), raw.size());
    std::string text(sodium_base64_ENCODED_LEN(bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(raw.data()),
                      raw.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    text.resize(text.find('\0'));
    return text;
}

// The server's message, else the transfer's error.
std::string Reason(const HttpResponse& response) {
    json body = json::parse(response.body, nullptr, false);
    if (body.is_object() && body.contains("message") && body["message"].is_string())
        return body["message"].get<std::string>();
    return response.error.empty() ? "the server's answer is not understood" : response.error;
}

}  // namespace

CloudClient::CloudClient(Options options) : options(std::move(options)) {}

void CloudClient::EnsureIdentity() {
    if (TarselPrefs::HasKey(keyPlayer) && TarselPrefs::HasKey(keyToken)) return;
    if (sodium_init() < 0) return;
    TarselPrefs::SetString(keyPlayer, RandomText(16));
    TarselPrefs::SetString(keyToken, RandomText(32));
    TarselPrefs::SetInt(keyVersion, 0);
    TarselPrefs::Save();
}

json CloudClient::Snapshot() {
    json profile = json::object();
    for (auto& [key, value] : TarselPrefs::store().Entries())
        if (key.starts_with("pf_")) profile[key] = value;
    return profile;
}

json CloudClient::Identity() const {
    return {{"player", TarselPrefs::GetString(keyPlayer, "")},
            {"token", TarselPrefs::GetString(keyToken, "")}};
}

HttpRequestHandle CloudClient::Post(const std::string& route, const json& body,
                                    std::function<void(const HttpResponse&)> answered) {
    HttpRequest request{.method = HttpRequest::Method::Post,
                        .url = options.url + route,
                        .headers = {{"Content-Type", "application/json"}, {"x-api-key", options.apiKey}},
                        .body = body.dump(-1, ' ', false, json::error_handler_t::replace),
                        .timeoutSeconds = options.timeoutSeconds};
    return Http::client().Send(std::move(request), std::move(answered));
}

HttpRequestHandle CloudClient::Save(Done done) {
    EnsureIdentity();
    json body = Identity();
    body["version"] = TarselPrefs::GetInt(keyVersion, 0);
    body["profile"] = Snapshot();
    return Post("save", body, [done, sent = body["profile"]](const HttpResponse& response) {
        json answer = json::parse(response.body, nullptr, false);
        // The very progress being sent, saved a moment ago by another request, is no conflict.
        if (response.status == 409 && answer.is_object() && answer.value("profile", json()) == sent &&
            answer.value("version", json()).is_number_integer()) {
            TarselPrefs::SetInt(keyVersion, answer["version"].get<int>());
            TarselPrefs::Save();
            return done("", answer);
        }
        if (response.status == 409 && answer.is_object()) return done("conflict", answer);
        if (!response.ok() || !answer.is_object() || !answer.value("version", json()).is_number_integer())
            return done(Reason(response), json());
        TarselPrefs::SetInt(keyVersion, answer["version"].get<int>());
        TarselPrefs::Save();
        done("", answer);
    });
}

void CloudClient::Replace(const json& profile) {
    // The other side takes this device's place whole, not merged with it.
    std::vector<std::string> old;
    for (auto& [key, value] : TarselPrefs::store().Entries())
        if (key.starts_with("pf_")) old.push_back(key);
    for (const std::string& key : old) TarselPrefs::DeleteKey(key);
    for (auto& [key, value] : profile.items())
        if (key.starts_with("pf_") && value.is_string())
            TarselPrefs::SetString(key, value.get<std::string>());
}

HttpRequestHandle CloudClient::SavePrevious(int version, Done done) {
    json body = Identity();
    body["version"] = version;
    body["profile"] = Snapshot();
    body["generation"] = "previous";
    return Post("save", body, [done](const HttpResponse& response) {
        done(response.ok() ? "" : Reason(response), json::parse(response.body, nullptr, false));
    });
}

HttpRequestHandle CloudClient::Load(Done done) {
    return Post("load", Identity(), [done](const HttpResponse& response) {
        json answer = json::parse(response.body, nullptr, false);
        if (!response.ok() || !answer.is_object() || !answer.value("version", json()).is_number_integer() ||
            !answer.value("profile", json()).is_object())
            return done(Reason(response), json());
        done("", answer);
    });
}

HttpRequestHandle CloudClient::Link(Done done) {
    return Save([this, done](const std::string& error, const json&) {
        if (!error.empty()) return done(error, json());
        linkStep = Post("link", Identity(), [done](const HttpResponse& response) {
            json answer = json::parse(response.body, nullptr, false);
            if (!response.ok() || !answer.is_object() || !answer.value("code", json()).is_string())
                return done(Reason(response), json());
            done("", answer);
        });
    });
}

HttpRequestHandle CloudClient::Claim(const std::string& code, Done done) {
    return Post("claim", {{"code", code}}, [done](const HttpResponse& response) {
        json answer = json::parse(response.body, nullptr, false);
        if (!response.ok() || !answer.is_object() || !answer.value("player", json()).is_string() ||
            !answer.value("token", json()).is_string() || !answer.value("profile", json()).is_object() ||
            !answer.value("version", json()).is_number_integer())
            return done(Reason(response), json{{"status", response.status}});
        Replace(answer["profile"]);
        TarselPrefs::SetString(keyPlayer, answer["player"].get<std::string>());
        TarselPrefs::SetString(keyToken, answer["token"].get<std::string>());
        TarselPrefs::SetInt(keyVersion, answer["version"].get<int>());
        TarselPrefs::Save();
        if (!TarselPrefs::saveProblem().empty()) return done(TarselPrefs::saveProblem(), json());
        done("", answer);
    });
}
