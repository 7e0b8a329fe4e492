#include "tools/server/LiveOpsServer.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <sstream>

using nlohmann::json;

namespace {
const char* const jsonType = "application/json";

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Fail(httplib::Response& res, int status, const std::string& message) {
    res.status = status;
    res.set_content(json{{"message", message}}.dump(), jsonType);
}

// Decoded paths may hold anything; the log keeps one request per line.
std::string Printable(const std::string& text) {
    std::string out = text.substr(0, 200);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    return out;
}

bool IsObjectOfStrings(const json& value) {
    if (!value.is_object()) return false;
    for (auto& [name, member] : value.items())
        if (!member.is_string()) return false;
    return true;
}
}  // namespace

bool SameKey(const std::string& given, const std::string& expected) {
    unsigned char difference = given.size() != expected.size();
    for (size_t i = 0; i < expected.size(); ++i)
        difference |= static_cast<unsigned char>((i < given.size() ? given[i] : 0) ^ expected[i]);
    return difference == 0;
}

std::string LoadRecords(const std::filesystem::path& file, json& records) {
    auto text = ReadFile(file);
    if (!text) return "cannot read the records file " + file.string();
    json parsed = json::parse(*text, nullptr, false);
    if (!parsed.is_object()) return "the records file is not a JSON object";
    for (auto& [table, items] : parsed.items()) {
        if (!items.is_array()) return "table '" + table + "' is not an array of items";
        for (auto& item : items)
            if (!IsObjectOfStrings(item))
                return "an item of table '" + table + "' is not an object of strings";
    }
    records = std::move(parsed);
    return "";
}

std::string LoadApiKey(const std::filesystem::path& file, std::string& key) {
    auto text = ReadFile(file);
    if (!text) return "cannot read the API key file " + file.string();
    const char* space = " \t\r\n";
    size_t first = text->find_first_not_of(space);
    if (first == std::string::npos) return "the API key file is empty";
    key = text->substr(first, text->find_last_not_of(space) - first + 1);
    return "";
}

json LiveOpsServer::Read(const json& items, const json& key) {
    const json* best = nullptr;
    int bestWildcards = 0;
    for (auto& item : items) {
        int wildcards = 0;
        bool matches = true;
        for (auto& [name, wanted] : key.items()) {
            auto member = item.find(name);
            if (member == item.end()) {
                matches = false;
                break;
            }
            if (*member == "*")
                ++wildcards;
            else if (*member != wanted) {
                matches = false;
                break;
            }
        }
        if (matches && (!best || wildcards < bestWildcards)) {
            best = &item;
            bestWildcards = wildcards;
        }
    }
    return best ? json{{"Item", *best}} : json::object();
}

LiveOpsServer::LiveOpsServer(Options options)
    : options(std::move(options)), server(std::make_unique<httplib::Server>()) {
    Route();
}

LiveOpsServer::~LiveOpsServer() {
    Stop();
}

void LiveOpsServer::Route() {
    server->set_payload_max_length(maxBodyBytes);
    // Idle connections are held only briefly, so a stop does not wait long for them.
    server->set_keep_alive_timeout(1);

    // Digits only in the name, so a request can never reach outside the content folder.
    server->Get(R"(/games/quorlin/episode/(ep_[0-9]{4,9}_v[0-9]{2,9}\.ep))",
                [this](const httplib::Request& req, httplib::Response& res) {
                    auto text = ReadFile(options.contentDir / req.matches[1].str());
                    if (!text) return Fail(res, 404, "no such episode");
                    res.set_content(*text, "application/octet-stream");
                });

    server->Post("/prod/dynamodb/", [this](const httplib::Request& req, httplib::Response& res) {
        if (!SameKey(req.get_header_value("x-api-key"), options.apiKey)) return Fail(res, 403, "Forbidden");
        json body = json::parse(req.body, nullptr, false);
        if (!body.is_object()) return Fail(res, 400, "the body is not a JSON object");
        if (body.value("operation", json()) != "read")
            return Fail(res, 400, "only the operation \"read\" is served");
        const json payload = body.value("payload", json());
        if (!payload.is_object() || !payload.value("TableName", json()).is_string())
            return Fail(res, 400, "the payload needs a \"TableName\"");
        const json key = payload.value("Key", json());
        if (!IsObjectOfStrings(key) || key.empty())
            return Fail(res, 400, "the payload needs a \"Key\" of strings");
        auto table = options.records.find(payload["TableName"].get<std::string>());
        if (table == options.records.end()) return Fail(res, 400, "no such table");
        res.set_content(Read(*table, key).dump(), jsonType);
    });

    server->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        if (!options.log) return;
        options.log(req.remote_addr + " " + req.method + " " + Printable(req.path) + " " +
                    std::to_string(res.status) + " " + std::to_string(res.body.size()) + "B");
    });
}

std::string LiveOpsServer::Start() {
    if (options.port == 0)
        boundPort = server->bind_to_any_port(options.bind);
    else
        boundPort = server->bind_to_port(options.bind, options.port) ? options.port : -1;
    if (boundPort <= 0) return "cannot listen on " + options.bind + ":" + std::to_string(options.port);
    thread = std::thread([this] { server->listen_after_bind(); });
    // A stop before the loop runs would be lost, so wait for it to run.
    for (int i = 0; i < 5000 && !server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return "";
}

void LiveOpsServer::Stop() {
    server->stop();
    if (thread.joinable()) thread.join();
}
