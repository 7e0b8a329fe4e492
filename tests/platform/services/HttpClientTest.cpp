#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "EngineFixture.h"
#include "Loopback.h"
#include "platform/engine/Resources.h"
#include "platform/services/CurlHttpClient.h"
#include "platform/services/ScriptedHttpClient.h"

namespace {

class HttpClientTest : public EngineTest {
protected:
    loopback::TestServer server;
    std::mutex seenLock;
    httplib::Request seen;  // the last request the server received
    std::atomic<int> received = 0;

    void SetUp() override {
        server.server.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("plain text", "text/plain");
        });
        server.server.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string("\0\x01\xff\x80z", 5), "application/octet-stream");
        });
        server.server.Get("/large", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(CurlHttpClient::maxResponseBytes + 1, 'x'), "text/plain");
        });
        server.server.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("broken", "text/plain");
        });
        server.server.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> hold(seenLock);
            seen = req;
            ++received;
            res.set_content("posted", "text/plain");
        });
        server.Start();
    }
    void TearDown() override { Http::Install(nullptr); }

    HttpResponse Get(const std::string& url, float timeout = 5) {
        return loopback::Fetch(run, {.url = url, .timeoutSeconds = timeout});
    }
};

TEST_F(HttpClientTest, GetsTextAndBytes) {
    HttpResponse text = Get(server.url("/text"));
    EXPECT_TRUE(text.ok()) << text.error;
    EXPECT_EQ(text.status, 200);
    EXPECT_EQ(text.body, "plain text");
    EXPECT_EQ(Get(server.url("/bytes")).body, std::string("\0\x01\xff\x80z", 5));
}

TEST_F(HttpClientTest, PostsHeadersAndBody) {
    HttpResponse answer =
        loopback::Fetch(run, {.method = HttpRequest::Method::Post,
                              .url = server.url("/echo"),
                              .headers = {{"Content-Type", "application/json"}, {"x-api-key", "k1"}},
                              .body = R"({"a":1})"});
    EXPECT_EQ(answer.body, "posted");
    std::lock_guard<std::mutex> hold(seenLock);
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, R"({"a":1})");
    EXPECT_EQ(seen.get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(seen.get_header_value("x-api-key"), "k1");
}

TEST_F(HttpClientTest, PostWithoutBodySendsNone) {
    loopback::Fetch(run, {.method = HttpRequest::Method::Post, .url = server.url("/echo")});
    std::lock_guard<std::mutex> hold(seenLock);
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, "");
    EXPECT_EQ(seen.get_header_value("Content-Length"), "0");
}

TEST_F(HttpClientTest, FailuresArriveAsErrors) {
    HttpResponse status = Get(server.url("/fail"));
    EXPECT_EQ(status.error, "HTTP 500");
    EXPECT_EQ(status.status, 500);

    HttpResponse refused = Get("http://127.0.0.1:" + std::to_string(loopback::ClosedPort()) + "/text");
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.status, 0);

    loopback::SilentServer silent;
    HttpResponse timedOut = Get("http://127.0.0.1:" + std::to_string(silent.port) + "/text", 0.3f);
    EXPECT_NE(timedOut.error.find("timed out"), std::string::npos) << timedOut.error;

    EXPECT_EQ(Get(server.url("/large")).error, "the answer is too large");
}

TEST_F(HttpClientTest, RefusesWhatItMustNotSend) {
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"})
        EXPECT_FALSE(Get(url).ok()) << url;
    HttpResponse smuggled = loopback::Fetch(run, {.method = HttpRequest::Method::Post,
                                                  .url = server.url("/echo"),
                                                  .headers = {{"x-api-key", "k\r\nX-Admin: yes"}}});
    EXPECT_FALSE(smuggled.ok());
    EXPECT_EQ(received, 0);
}

// A certificate made for these tests and trusted by nobody.
const char* const untrustedCertificate = R"(-----BEGIN CERTIFICATE-----
MIIBkDCCATagAwIBAgIUYBtbcqNByVmBOAwRW7X232k+UAQwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIyMzAwMzMwNVoYDzIxMjYxMTI5
MDAzMzA1WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAAR4iR5zVwPiJWQvf+0kmX+GCIN0jY/sL3rLpikOyWu3Pv3+dGgWbqSU
8H1R4wixVDxyQlFfishOXszS2rWtt0Ljo2QwYjAdBgNVHQ4EFgQUfIJds5b/xFy/
6fnSt167PDMDa70wHwYDVR0jBBgwFoAUfIJds5b/xFy/6fnSt167PDMDa70wDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0gAMEUC
IQD3FKueY53doHlMSDOJk9Td5vs84BS99WBRvIrnGStUbAIgS5+ANPJs9wLwckQu
Qq6Hc55wqx6W0v5q6h+01ms6MpI=
-----END CERTIFICATE-----
)";
const char* const untrustedKey = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgh7VZ6SR2NeV3Dmw0
2OmGjwMLVIB6gbwlotAVFVPhyKChRANCAAR4iR5zVwPiJWQvf+0kmX+GCIN0jY/s
L3rLpikOyWu3Pv3+dGgWbqSU8H1R4wixVDxyQlFfishOXszS2rWtt0Lj
-----END PRIVATE KEY-----
)";

TEST_F(HttpClientTest, RefusesAServerWithAnUntrustedCertificate) {
    std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) / ("tls_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "cert.pem") << untrustedCertificate;
    std::ofstream(folder / "key.pem") << untrustedKey;
    httplib::SSLServer tls((folder / "cert.pem").c_str(), (folder / "key.pem").c_str());
    ASSERT_TRUE(tls.is_valid());
    tls.Get("/text", [this](const httplib::Request&, httplib::Response& res) {
        ++received;
        res.set_content("secret", "text/plain");
    });
    int port = tls.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { tls.listen_after_bind(); });

    HttpResponse answer = Get("https://127.0.0.1:" + std::to_string(port) + "/text");
    EXPECT_NE(answer.error.find("certificate"), std::string::npos) << answer.error;
    EXPECT_EQ(answer.body, "");
    EXPECT_EQ(received, 0);

    Http::Install(nullptr);
    while (!tls.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    tls.stop();
    serving.join();
    std::filesystem::remove_all(folder);
}

TEST_F(HttpClientTest, WithoutNetworkFailsAtOnceAndSendsNothing) {
    Application::internetReachable = false;
    std::optional<HttpResponse> answer;
    HttpRequestHandle handle =
        Http::client().Send({.method = HttpRequest::Method::Post, .url = server.url("/echo")},
                            [&](const HttpResponse& r) { answer = r; });
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ok());
    EXPECT_FALSE(handle.pending());
    run.RunFrames(5);
    EXPECT_EQ(received, 0);
}

TEST_F(HttpClientTest, CallbacksComeInAFrameAndNotAfterCancel) {
    std::optional<HttpResponse> kept, dropped;
    HttpRequestHandle keep =
        Http::client().Send({.url = server.url("/text")}, [&](const HttpResponse& r) { kept = r; });
    {
        HttpRequestHandle drop =
            Http::client().Send({.url = server.url("/text")}, [&](const HttpResponse& r) { dropped = r; });
    }
    EXPECT_FALSE(kept);  // never inside Send
    EXPECT_TRUE(keep.pending());
    ASSERT_TRUE(loopback::RunUntil(run, [&] { return kept.has_value(); }));
    EXPECT_FALSE(keep.pending());
    run.RunFrames(10);
    EXPECT_FALSE(dropped);
}

// libcurl is opened with the first request; a machine without it gets the reason, never a crash.
TEST_F(HttpClientTest, WithoutLibcurlEveryRequestFailsWithTheReason) {
    Http::Install(std::make_shared<CurlHttpClient>("libcurl-absent.so.4"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::optional<HttpResponse> answer;
        HttpRequestHandle handle =
            Http::client().Send({.url = server.url("/text")}, [&](const HttpResponse& r) { answer = r; });
        ASSERT_TRUE(answer);
        EXPECT_FALSE(handle.pending());
        EXPECT_EQ(answer->status, 0);
        EXPECT_EQ(answer->error.find("the HTTP client could not start: libcurl-absent.so.4"), 0u)
            << answer->error;
    }
    run.RunFrames(3);
    EXPECT_FALSE(Http::client().Busy());
}

using ScriptedHttpClientTest = EngineTest;

TEST_F(ScriptedHttpClientTest, AnswersFromItsScript) {
    auto scripted = std::make_shared<ScriptedHttpClient>();
    Http::Install(scripted);
    scripted->RespondOk("https://content.test/a", "episode");
    scripted->Respond("https://content.test/b", {.status = 403});
    scripted->NeverAnswer("https://content.test/c");

    std::map<std::string, HttpResponse> answers;
    std::vector<HttpRequestHandle> handles;
    for (std::string name : {"a", "b", "c", "d"})
        handles.push_back(
            Http::client().Send({.url = "https://content.test/" + name, .timeoutSeconds = 2},
                                [&answers, name](const HttpResponse& r) { answers[name] = r; }));
    run.RunFrames(2);
    EXPECT_EQ(answers["a"].body, "episode");
    EXPECT_EQ(answers["b"].error, "HTTP 403");
    EXPECT_EQ(answers["d"].status, 404);
    EXPECT_FALSE(answers.contains("c"));
    run.RunFor(2);
    EXPECT_EQ(answers["c"].error, "timed out");
    ASSERT_EQ(scripted->sent.size(), 4u);
    EXPECT_EQ(scripted->sent[0].url, "https://content.test/a");
}

}  // namespace
