#include "platform/engine/Resources.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/engine/Engine.h"

namespace {
std::filesystem::path resourceRoot = "assets";
std::filesystem::path dataFolder, cacheFolder;

// A variable that is set but empty counts as unset. XDG_DATA_HOME=/x gives /x/quorlin; without it,
// HOME=/home/u gives /home/u/.local/share/quorlin, and with neither the folder lies under the
// current directory.
std::filesystem::path XdgFolder(const char* variable, const char* fallback) {
    if (const char* v = std::getenv(variable); v && *v) return std::filesystem::path(v) / "quorlin";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / fallback / "quorlin";
}

const bool registered = (Engine::OnReset([] { Application::Reset(); }), true);

using UrlOpening = Application::UrlOpening;

std::function<UrlOpening()> Answer(UrlOpening answer) {
    return [answer] { return answer; };
}

// The watcher's side, in a process of its own: runs the opener and writes its verdict, '1' for
// opened, '0' for not, once it has ended or had its time to fail. Only calls that are safe after a
// fork in a threaded program.
[[noreturn]] void WatchOpener(const std::string& url, int verdictPipe) {
    const pid_t opener = fork();
    if (opener == 0) {
        // The address goes to xdg-open as one argument, never through a shell; what the opener and
        // the browsers it tries print is theirs, not the game's.
        const int nothing = open("/dev/null", O_WRONLY);
        if (nothing >= 0) {
            dup2(nothing, STDOUT_FILENO);
            dup2(nothing, STDERR_FILENO);
        }
        execlp("xdg-open", "xdg-open", url.c_str(), static_cast<char*>(nullptr));
        _exit(127);  // no xdg-open
    }
    char verdict = opener < 0 ? '0' : '1';
    for (int waited = 0; opener > 0 && waited < Application::openerAnswerMs; waited += 10) {
        int status = 0;
        if (waitpid(opener, &status, WNOHANG) == opener) {
            verdict = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? '1' : '0';
            break;
        }
        const timespec tenMs{0, 10'000'000};
        nanosleep(&tenMs, nullptr);
    }
    while (write(verdictPipe, &verdict, 1) < 0 && errno == EINTR) {
    }
    _exit(0);
}

// xdg-open in a grandchild of its own, watched by the child between, which the game reaps at once:
// the watcher ends on its own (an orphan then, reaped by the system), so no press leaves a zombie
// behind. The game reads the watcher's verdict from a pipe without waiting for it.
std::function<UrlOpening()> OpenWithXdgOpen(const std::string& url) {
    int verdict[2];
    if (pipe2(verdict, O_CLOEXEC) != 0) return Answer(UrlOpening::Failed);
    const pid_t between = fork();
    if (between == 0) {
        close(verdict[0]);
        if (fork() == 0) WatchOpener(url, verdict[1]);
        _exit(0);
    }
    close(verdict[1]);
    if (between < 0) {
        close(verdict[0]);
        return Answer(UrlOpening::Failed);
    }
    int status = 0;
    while (waitpid(between, &status, 0) < 0 && errno == EINTR) {
    }
    fcntl(verdict[0], F_SETFL, O_NONBLOCK);
    struct Pending {
        int pipe = -1;
        UrlOpening answer = UrlOpening::Waiting;
        ~Pending() {
            if (pipe >= 0) close(pipe);
        }
    };
    auto pending = std::make_shared<Pending>();
    pending->pipe = verdict[0];
    return [pending] {
        if (pending->answer != UrlOpening::Waiting) return pending->answer;
        char byte = 0;
        const ssize_t got = read(pending->pipe, &byte, 1);
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) return UrlOpening::Waiting;
        // No verdict at all (the watcher could not start the opener) counts as not opened.
        pending->answer = got == 1 && byte == '1' ? UrlOpening::Opened : UrlOpening::Failed;
        close(pending->pipe);
        pending->pipe = -1;
        return pending->answer;
    };
}
}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
    resourceRoot = std::move(root);
}

const std::filesystem::path& Resources::root() {
    return resourceRoot;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    // Resource paths are ours, but refuse anything that would leave the content folder.
    std::filesystem::path relative(path);
    // Joining an absolute path would replace the root altogether, so it is refused before the
    // join.
    if (relative.is_absolute()) return std::nullopt;
    // Whole components are compared: "a..b" passes, while "ep/../x" is refused even though it
    // stays inside.
    for (auto& part : relative)
        if (part == "..") return std::nullopt;
    std::ifstream in(resourceRoot / relative, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file still yields an empty string, which callers can tell from the nullopt of a
    // missing one.
    text << in.rdbuf();
    return text.str();
}

std::string Application::version = QUORLIN_VERSION;
std::string Application::identifier = "com.pellic.quorlin";
std::string Application::productName = "Quorlin";
std::string Application::platform = "Linux";
bool Application::internetReachable = true;
std::string Application::systemLanguage = "en";
std::string Application::lastOpenedURL;
bool Application::openUrlsForReal = false;
std::function<bool(const std::string&)> Application::openUrlWith;
bool Application::quitRequested = false;
int Application::targetFrameRate = 60;
float Application::safeAreaInset = 0;
std::function<std::optional<Picture>()> Application::readScreen;
std::function<bool(const std::string&)> Application::setClipboardText;

std::filesystem::path Application::persistentDataLocation() {
    // An empty path means "not resolved yet"; once filled, later changes of the environment have
    // no effect.
    if (dataFolder.empty()) dataFolder = XdgFolder("XDG_DATA_HOME", ".local/share");
    return dataFolder;
}

std::filesystem::path Application::persistentDataPath() {
    std::error_code ignored;
    std::filesystem::create_directories(persistentDataLocation(), ignored);
    return dataFolder;
}

std::string Application::PrepareDataFolder() {
    const std::filesystem::path folder = persistentDataLocation();
    std::error_code error;
    // A file in the folder's place gets its own message. If exists itself fails it returns false,
    // and create_directories then reports the error.
    if (std::filesystem::exists(folder, error) && !std::filesystem::is_directory(folder, error))
        return folder.string() + " is not a folder";
    std::filesystem::create_directories(folder, error);
    if (error) return "cannot make the data folder " + folder.string() + ": " + error.message();
    return {};
}

std::filesystem::path Application::temporaryCachePath() {
    if (cacheFolder.empty()) cacheFolder = XdgFolder("XDG_CACHE_HOME", ".cache");
    std::error_code ignored;
    std::filesystem::create_directories(cacheFolder, ignored);
    return cacheFolder;
}

void Application::SetDataFolders(std::filesystem::path data, std::filesystem::path cache) {
    dataFolder = std::move(data);
    cacheFolder = std::move(cache);
}

void Application::UseDataDir(const std::filesystem::path& dir) {
    SetDataFolders(dir, dir / "cache");
}

std::function<UrlOpening()> Application::OpenURL(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return Answer(UrlOpening::Failed);
    lastOpenedURL = url;
    if (!openUrlsForReal) return Answer(UrlOpening::Opened);
    if (openUrlWith) return Answer(openUrlWith(url) ? UrlOpening::Opened : UrlOpening::Failed);
    return OpenWithXdgOpen(url);
}

void Application::Reset() {
    internetReachable = true;
    systemLanguage = "en";
    lastOpenedURL.clear();
    quitRequested = false;
    targetFrameRate = 60;
    safeAreaInset = 0;
    readScreen = nullptr;
    setClipboardText = nullptr;
    openUrlWith = nullptr;
}
