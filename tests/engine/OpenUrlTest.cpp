#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "TempFolder.h"
#include "platform/engine/Resources.h"

namespace {

using UrlOpening = Application::UrlOpening;

// The desktop's opener as each test has it: the PATH holds only the folder given.
class OpenUrl : public testing::Test {
protected:
    TempFolder bin;
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";

    void SetUp() override {
        setenv("PATH", bin.path.c_str(), 1);
        Application::openUrlsForReal = true;
    }
    void TearDown() override {
        Application::openUrlsForReal = false;
        setenv("PATH", path.c_str(), 1);
    }
    // An xdg-open that notes its arguments and ends with the exit code given.
    void Opener(int exitCode) {
        bin.Write("xdg-open", "#!/bin/sh\nprintf '%s:%s' \"$#\" \"$1\" >\"" + (bin / "asked").string() +
                                  "\"\nexit " + std::to_string(exitCode) + "\n");
        chmod((bin / "xdg-open").c_str(), 0755);
    }
    // Asks the check until it answers, as the game does once a frame.
    static UrlOpening Answer(const std::function<UrlOpening()>& opening) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        UrlOpening answer;
        while ((answer = opening()) == UrlOpening::Waiting && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return answer;
    }
};

// The opener's verdict is the answer: none to be found and one whose browser failed are no page
// opened; the address goes to it as one argument, never through a shell.
TEST_F(OpenUrl, TheAnswerIsTheOpenersVerdict) {
    const std::string address = "https://example.test/help?a=1&b=2;touch $HOME/x";
    struct Case {
        const char* what;
        int exitCode;  // -1: no xdg-open at all
        UrlOpening answer;
    };
    for (const Case& c : {Case{"no opener", -1, UrlOpening::Failed},
                          Case{"opened", 0, UrlOpening::Opened},
                          Case{"no browser could show it", 4, UrlOpening::Failed}}) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(bin / "xdg-open");
        if (c.exitCode >= 0) Opener(c.exitCode);
        EXPECT_EQ(Answer(Application::OpenURL(address)), c.answer);
        if (c.exitCode >= 0) EXPECT_EQ(bin.Read("asked"), "1:" + address);
    }
    EXPECT_EQ(Answer(Application::OpenURL("file:///etc/passwd")), UrlOpening::Failed);
}

// Each press of a link starts the desktop's opener; none of them may stay behind as a zombie,
// whether its answer was asked for or not.
TEST_F(OpenUrl, TheOpenerLeavesNoChildBehind) {
    for (int press = 0; press < 3; ++press) {
        auto opening = Application::OpenURL("https://example.test/help");
        if (press == 0) EXPECT_EQ(Answer(opening), UrlOpening::Failed);
    }
    int status = 0;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

}  // namespace
