#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "TempFolder.h"
#include "platform/engine/Resources.h"

namespace {

// Each press of a link starts the desktop's opener; none of them may stay behind as a zombie.
TEST(OpenUrl, TheOpenerLeavesNoChildBehind) {
    TempFolder emptyPath;  // no xdg-open to find: the opener fails at once, as a missing one would
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", emptyPath.path.c_str(), 1);
    Application::openUrlsForReal = true;
    for (int press = 0; press < 3; ++press) EXPECT_TRUE(Application::OpenURL("https://example.test/help"));
    Application::openUrlsForReal = false;
    setenv("PATH", path.c_str(), 1);
    int status = 0;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

}  // namespace
