#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>
#include <random>
#include <thread>

#include "SceneFixture.h"
#include "EngineFixture.h"
#include "Loopback.h"
#include "app/Scene.h"
#include "board/FieldAssistant.h"
#include "board/Level.h"
#include "board/SessionAssistant.h"
#include "content/EpisodeFiles.h"
#include "screens/UIAssistant.h"
#include "utils/ProjectParameters.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const std::string key = "Zq0SL6mUbyEeVw8xHnJ3TfCk4pRd7aGiYo2Ms9Xu";

// What a hostile server does to every request, the version read and the downloads alike.
enum class Hostile { EndlessStream, Drip, Redirect, Garbage, HostileNames, BrokenLevel };

// A server of the test's own on 127.0.0.1 that answers every request in one hostile way.
class HostileServer {
public:
    explicit HostileServer(Hostile how) {
        auto answer = [this, how](const httplib::Request& request, httplib::Response& response) {
            Answer(how, request, response);
        };
        server.server.Get(".*", answer);
        server.server.Post(".*", answer);
        server.Start();
    }
    ~HostileServer() { stopping = true; }  // the streams end, then the server stops

    std::string url(const std::string& path = "/") const { return server.url(path); }

private:
    void Answer(Hostile how, const httplib::Request& request, httplib::Response& response) {
        const bool versionRead = request.method == "POST";
        switch (how) {
            case Hostile::EndlessStream:
                response.set_chunked_content_provider(
                    "application/json", [this](size_t, httplib::DataSink& sink) {
                        static const std::string block(64 * 1024, '[');
                        return !stopping && sink.write(block.data(), block.size());
                    });
                return;
            case Hostile::Drip:
                // The record lists two newer episodes at once; their downloads drip for ever.
                if (versionRead) {
                    response.set_content(json{{"Item", {{"Episode", R"({"ep_0001":2,"ep_0002":2})"}}}}.dump(),
                                         "application/json");
                    return;
                }
                response.set_chunked_content_provider(
                    "application/json", [this](size_t, httplib::DataSink& sink) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(200));
                        return !stopping && sink.write("{", 1);
                    });
                return;
            case Hostile::Redirect:
                response.status = 302;
                response.set_header("Location",
                                    versionRead ? "file:///etc/passwd" : "http://127.0.0.1:1/x.ep");
                return;
            case Hostile::Garbage: {
                std::mt19937 random(7);
                std::string bytes(100'000, '\0');
                for (char& c : bytes) c = static_cast<char>(random());
                response.set_content(bytes, "application/json");
                return;
            }
            case Hostile::HostileNames: {
                json list = {{"../../x", 1},
                             {"/tmp/quorlin-owned", 1},
                             {"ep_0001/../../y", 1},
                             {"ep_0001", std::numeric_limits<int>::max()}};
                for (int n = 0; n < 5000; ++n) list["ep_" + std::to_string(100000 + n)] = 1;
                json item = {{"Episode", list.dump()}};
                response.set_content(versionRead ? json{{"Item", item}}.dump() : "", "application/json");
                if (!versionRead) response.status = 404;
                return;
            }
            case Hostile::BrokenLevel: {
                json item = {{"Episode", R"({"ep_0001":2,"ep_0002":2})"}};
                json episode = json::parse(episodes::Text(1, 2));
                episode["levels"][0]["floors"] = std::numeric_limits<int>::max();
                response.set_content(versionRead ? json{{"Item", item}}.dump() : episode.dump(),
                                     "application/json");
                return;
            }
        }
    }

    std::atomic<bool> stopping = false;
    loopback::TestServer server;
};

class HostileServerTest : public EngineTest, public testing::WithParamInterface<Hostile> {
protected:
    episodes::Folders files;
    TempFolder home;  // holds the data folder and nothing else
    const fs::path data = home.path / "data";

    void SetUp() override {
        files.ShipList({{"ep_0001", 1}, {"ep_0002", 1}});
        files.Ship(1, 1);
        files.Ship(2, 1);
        Application::UseDataDir(data);
    }
    void TearDown() override { Http::Install(nullptr); }  // the client's connections close first
};

// Whatever the server sends, the start ends within its deadline on the shipped levels, and
// nothing lands outside the data folder.
TEST_P(HostileServerTest, TheGameStartsOnTheShippedLevelsWithinTheDeadline) {
    HostileServer server(GetParam());
    const auto started = std::chrono::steady_clock::now();
    BuildScene({.contentUrl = server.url(), .gatewayUrl = server.url("/prod/"), .apiKey = key});
    ProjectParameters::main->server_time_out = 1;
    ASSERT_TRUE(loopback::RunUntil(
        run, [] { return TestScene().pages->CurrentPage == "Field" && SessionAssistant::main->isPlaying; },
        20));
    // One time-out and a second for the network, and some room for a loaded machine.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 2 + 3);

    EXPECT_EQ(LevelProfile::main->level, 1);
    EXPECT_EQ(LevelProfile::main->limittime, episodes::LimitOf(1));
    EXPECT_EQ(Level::all.size(), 40u);
    for (const auto& entry : fs::directory_iterator(home.path))
        EXPECT_EQ(entry.path(), data) << "written outside the data folder";
    // No download was kept, and no name from the server became a file.
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        std::string name = entry.path().filename();
        EXPECT_TRUE(name == "ep_version.json" || !name.starts_with("ep_")) << entry.path();
        EXPECT_TRUE(name != "x" && name != "y") << entry.path();
    }
    EXPECT_FALSE(fs::exists("/tmp/quorlin-owned"));
    for (const auto& [name, version] : FieldAssistant::main->episodever)
        EXPECT_TRUE(FieldAssistant::EpisodeNumber(name)) << name;
    EXPECT_LE(FieldAssistant::main->episodever.size(), 2u);
}

std::string HostileName(const testing::TestParamInfo<Hostile>& info) {
    const char* names[] = {"EndlessStream", "Drip", "Redirect", "Garbage", "HostileNames", "BrokenLevel"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Servers, HostileServerTest,
                         testing::Values(Hostile::EndlessStream, Hostile::Drip, Hostile::Redirect,
                                         Hostile::Garbage, Hostile::HostileNames, Hostile::BrokenLevel),
                         HostileName);

// The built-in player of the executable waits out a server that drips, in wall time, and plays.
TEST(HostileServerGame, TheBuiltInPlayerWaitsOutADrippingServer) {
    HostileServer server(Hostile::Drip);
    TempFolder data;
    std::string command = "QUORLIN_API_KEY=" + key +
                          " " QUORLIN_BINARY_DIR "/quorlin --headless --autoplay 1 " + "--data-dir '" +
                          data.path.string() + "' --content-url " + server.url() + " --gateway-url " +
                          server.url("/prod/") + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 512> buffer{};
    for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) out.append(buffer.data(), n);
    int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_EQ(out.rfind("{\"level\":1,", 0), 0u) << out;
}

}  // namespace
