#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Picture.h"

// Shipped text resources and the folders the game may write to.
class Resources {
public:
    // The folder of shipped content (assets/); set by the application at start.
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& root();
    // The text of a shipped resource by its path under the root ("ep/ep_version.json"), or none.
    static std::optional<std::string> LoadText(const std::string& path);
};

// The application's identity and the device facts the game asks about.
class Application {
public:
    static std::string version;     // "1.0.0"
    static std::string identifier;  // the store identifier
    static std::string productName;
    static std::string platform;  // "Linux" on the desktop
    static bool internetReachable;
    static std::string systemLanguage;  // ISO 639-1 code, e.g. "en", "ko"

    // Persistent data and cache folders; XDG folders unless overridden (one --data-dir for both).
    // Each is made when first asked for; a folder that cannot be made is still returned, and the
    // reads and writes in it fail (PrepareDataFolder says why).
    static std::filesystem::path persistentDataPath();
    static std::filesystem::path temporaryCachePath();
    static void SetDataFolders(std::filesystem::path data, std::filesystem::path cache);
    static void UseDataDir(const std::filesystem::path& dir);
    // The data folder's place, without making it.
    static std::filesystem::path persistentDataLocation();
    // Makes the data folder when it is missing; why it cannot be used ("... is not a folder"), or empty.
    static std::string PrepareDataFolder();

    // What became of an address handed on to be opened: on its way still, opened, or not (no
    // browser: the desktop's opener is missing or failed, or the browser refused a new tab).
    enum class UrlOpening { Waiting, Opened, Failed };
    // Opens an address in the desktop's browser; only http(s) addresses are opened, others fail at
    // once. The desktop's opener answers a moment later, from a process of its own: ask the check
    // returned (on the main thread) until it stops waiting.
    static std::function<UrlOpening()> OpenURL(const std::string& url);
    static std::string lastOpenedURL;  // what the game asked to open last (read by tests)
    static bool openUrlsForReal;       // a player's window; off in tests, headless runs and replays
    // How a backend that opens addresses itself does it (the browser: in a new tab), true when it
    // did; none: xdg-open.
    static std::function<bool(const std::string&)> openUrlWith;
    // How long the desktop's opener has to fail before the address counts as opened: one that
    // shows the page in a browser it started itself stays until that browser closes.
    static constexpr int openerAnswerMs = 3000;

    // What the window shows, as the player sees it; set by the window, none without one.
    static std::function<std::optional<Picture>()> readScreen;
    // Puts text on the desktop's clipboard; set by the window; false when it could not.
    static std::function<bool(const std::string&)> setClipboardText;

    // Canvas pixels at the top of the window that a notch or a status bar covers (0: none).
    static float safeAreaInset;

    // The most frames the window draws in a second (the battery saver halves it).
    static int targetFrameRate;

    // The player asked to close the game; the window's loop ends at the next frame.
    static void Quit() { quitRequested = true; }
    static bool quitRequested;

    static void Reset();
};
