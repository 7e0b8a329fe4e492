#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The options of the quorlin executable.
struct Options {
    bool help = false;
    bool version = false;  // print the name and version, then exit
    bool headless = false;
    bool fullscreen = false;  // the window starts filling the screen, whatever was stored
    std::optional<int> frames;     // run this many frames, then exit
    std::optional<int> seed;       // seeds the engine's generator and fixes the shuffle's clock second
    std::optional<int64_t> start;  // with a seed: the run's clock, seconds since 1970 in universal time
    std::string dataDir;           // persistent data and cache; XDG folders when empty
    int windowWidth = 540, windowHeight = 960;
    std::string screenshot;  // write what the window shows at screenshotFrame, then exit
    int screenshotFrame = 60;
    std::string showPage;    // a page to open once the game has started (for screenshots)
    std::string showRoom;    // a room to look at on the Room page, "Room3" or "Room3:restored"
    bool dumpPrefs = false;  // print the player's stored preferences as JSON, then exit
    bool cloudLink = false;  // print a new transfer code for the cloud save, then exit
    std::string cloudClaim;  // take the cloud save of this transfer code, then exit
    std::string contentUrl, gatewayUrl, apiKeyFile, storeUrl,
        collectUrl;     // server settings; see app/Settings.h
    std::string ads;    // how the sandbox ad network answers: ok, fail, nofill, late; off for none
    std::string store;  // how the sandbox store answers a purchase: ok, cancel, fail, defer
    std::string level;  // a level file to open (one record, or an episode with "levels")
    std::optional<int> levelNumber;
    // The built-in player plays this many levels, printing one JSON line each (1 with --level).
    std::optional<int> autoplay;
    bool autoplayBoosters = false;  // it may use its boosters when stuck
    float autoplayPace = 0;         // seconds of game time it takes over each tap and press
    bool stats = false;             // at exit, one JSON line of frame times and memory
    // The player's consent for a run without a person; none leaves it to the stored answer.
    std::optional<bool> consent;
    bool trace = false;  // one JSON line for every page shown and level started or ended
    std::string record;  // write the player's input of the run to this file
    std::string replay;  // play back a recorded run's input, then exit
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was understood
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
// The options; with the names of the pages --show-page opens, when given.
std::string UsageText(const std::vector<std::string>& pageNames = {});
