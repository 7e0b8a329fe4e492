#include "app/CommandLine.h"

#include <charconv>

#include "utils/Decimal.h"

namespace {
bool ParseInt(const std::string& text, int& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc{} && end == text.data() + text.size();
}
}  // namespace

std::string UsageText(const std::vector<std::string>& pageNames) {
    // The page names in lines under the option, as wide as the rest of the text.
    const std::string indent(22, ' ');
    std::string pages;
    size_t width = 0;
    for (const std::string& name : pageNames) {
        if (width == 0 || width + 1 + name.size() > 100) {
            pages += (pages.empty() ? "" : "\n") + indent + name;
            width = indent.size() + name.size();
        } else {
            pages += " " + name;
            width += 1 + name.size();
        }
    }
    return "Usage: quorlin [options]\n"
           "  --help              show this text\n"
           "  --version           print the version of the game\n"
           "  --headless          run without a window, at a fixed 1/60 s per frame\n"
           "  --frames N          run N frames, then exit\n"
           "  --seed N            seed the random generator (repeatable deals)\n"
           "  --start T           with --seed: the clock starts at T, seconds since 1970 in universal\n"
           "                      time, as a record's header sets it (default: today, N seconds in)\n"
           "  --data-dir DIR      keep the player's data and the cache in DIR\n"
           "  --window WxH        size of the window (default 540x960)\n"
           "  --fullscreen        start filling the screen (F11 or Alt+Enter switches, and is kept)\n"
           "  --screenshot FILE   save what the window shows as PNG, then exit\n"
           "  --screenshot-frame N  the frame to save (default 60)\n"
           "  --show-page NAME    open the named page, or a page of the main strip (\"Themes\"), once "
           "started" +
           (pages.empty() ? std::string(" (see --help)\n") : "; the pages:\n" + pages + "\n") +
           "  --show-room ROOM    look at a room on the Room page as the game shows it (\"Room3\"), or\n"
           "                      with every object restored (\"Room3:restored\"); progress is unchanged\n"
           "  --dump-prefs        print the player's stored preferences as one JSON object\n"
           "  --cloud-link        save the progress to the gateway's server and print a transfer code\n"
           "                      for another device as one JSON line, then exit\n"
           "  --cloud-claim CODE  take the progress of a transfer code in place of this device's,\n"
           "                      then exit (0 once it is saved here, 1 with the reason)\n"
           "  --content-url URL   content server for episode updates (or QUORLIN_CONTENT_URL)\n"
           "  --gateway-url URL   server gateway, ending in /prod/ (or QUORLIN_GATEWAY_URL)\n"
           "  --api-key-file FILE the gateway's API key (or QUORLIN_API_KEY)\n"
           "  --store-url URL     the game's store page, opened to update (or QUORLIN_STORE_URL)\n"
           "  --collect-url URL   live-ops server that collects analytics at URL/collect, with the\n"
           "                      API key, only with the player's consent (or QUORLIN_COLLECT_URL)\n"
           "  --ads MODE          the sandbox ad network: ok, fail (showing fails), nofill (no ad loads),\n"
           "                      late (the reward comes after the ad hides), or off, the default: no\n"
           "                      ad network, no video offers (or QUORLIN_ADS)\n"
           "  --store MODE        the sandbox store answers every purchase: ok, cancel, fail or defer;\n"
           "                      without it the window asks on the test purchase sheet (or QUORLIN_STORE)\n"
           "  --level FILE        play the level of FILE (a level record, or an episode with \"levels\")\n"
           "  --level-number N    the level of the episode FILE to play\n"
           "  --autoplay [N]      with --headless: a built-in player plays N levels (default 1) and\n"
           "                      prints one JSON line each\n"
           "  --autoplay-boosters the built-in player uses its boosters when stuck\n"
           "  --autoplay-pace S   the built-in player takes S seconds of game time over each tap and\n"
           "                      press, as a person would; with --record its taps are the record's\n"
           "                      input, and with --frames N it stops after N frames\n"
           "  --stats             at exit, print frame count, frame times and peak memory as JSON\n"
           "  --consent yes|no    the player's answer on analytics for this run (without it: the\n"
           "                      stored answer, else asked in a window and no when headless)\n"

           "  --trace             print a JSON line for every page shown, every level started and ended,\n"
           "                      every decoration quest bought and every room built\n"
           "  --record FILE       write the player's input of this run to FILE (JSON lines, the seed first)\n"
           "  --replay FILE       play a recorded run back, in the window or headless, and exit when it\n"
           "                      ends; on a fresh profile unless --data-dir is given\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                result.error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto number = [&](auto& out) {
            std::string text;
            if (!value(text)) return false;
            int n = 0;
            if (!ParseInt(text, n) || n < 0) {
                result.error = arg + " needs a whole number, not '" + text + "'";
                return false;
            }
            out = n;
            return true;
        };
        bool ok = true;
        if (arg == "--help" || arg == "-h")
            o.help = true;
        else if (arg == "--version")
            o.version = true;
        else if (arg == "--fullscreen")
            o.fullscreen = true;
        else if (arg == "--headless")
            o.headless = true;
        else if (arg == "--frames")
            ok = number(o.frames);
        else if (arg == "--seed")
            ok = number(o.seed);
        else if (arg == "--start") {
            std::string text;
            int64_t seconds = 0;
            ok = value(text);
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
            if (ok && (error != std::errc{} || end != text.data() + text.size() || seconds < 0)) {
                result.error = "--start needs seconds since 1970, not '" + text + "'";
                ok = false;
            }
            if (ok) o.start = seconds;
        } else if (arg == "--data-dir")
            ok = value(o.dataDir);
        else if (arg == "--level")
            ok = value(o.level);
        else if (arg == "--level-number")
            ok = number(o.levelNumber);
        else if (arg == "--autoplay") {
            o.autoplay = 1;
            int n = 0;
            if (i + 1 < args.size() && ParseInt(args[i + 1], n)) {
                if (n < 1) {
                    result.error = "--autoplay needs a count of at least 1";
                    ok = false;
                }
                o.autoplay = n;
                ++i;
            }
        } else if (arg == "--autoplay-boosters")
            o.autoplayBoosters = true;
        else if (arg == "--autoplay-pace") {
            std::string text;
            ok = value(text);
            if (ok && !(ReadDecimal(text, o.autoplayPace) && o.autoplayPace >= 0 && o.autoplayPace <= 60)) {
                result.error = "--autoplay-pace needs seconds from 0 to 60, not '" + text + "'";
                ok = false;
            }
        }
        else if (arg == "--stats")
            o.stats = true;
        else if (arg == "--consent") {
            std::string answer;
            ok = value(answer);
            if (ok && answer != "yes" && answer != "no") {
                result.error = "--consent needs yes or no, not '" + answer + "'";
                ok = false;
            }
            if (ok) o.consent = answer == "yes";
        } else if (arg == "--trace")
            o.trace = true;
        else if (arg == "--record")
            ok = value(o.record);
        else if (arg == "--replay")
            ok = value(o.replay);
        else if (arg == "--window") {
            std::string size;
            ok = value(size);
            auto x = size.find('x');
            if (ok && (x == std::string::npos || !ParseInt(size.substr(0, x), o.windowWidth) ||
                       !ParseInt(size.substr(x + 1), o.windowHeight) || o.windowWidth < 100 ||
                       o.windowHeight < 100)) {
                result.error = "--window needs a size like 540x960, not '" + size + "'";
                ok = false;
            }
        } else if (arg == "--screenshot")
            ok = value(o.screenshot);
        else if (arg == "--screenshot-frame")
            ok = number(o.screenshotFrame);
        else if (arg == "--show-page")
            ok = value(o.showPage);
        else if (arg == "--show-room")
            ok = value(o.showRoom);
        else if (arg == "--dump-prefs")
            o.dumpPrefs = true;
        else if (arg == "--cloud-link")
            o.cloudLink = true;
        else if (arg == "--cloud-claim")
            ok = value(o.cloudClaim);
        else if (arg == "--ads")
            ok = value(o.ads);
        else if (arg == "--store")
            ok = value(o.store);
        else if (arg == "--content-url" || arg == "--gateway-url" || arg == "--api-key-file" ||
                 arg == "--store-url" || arg == "--collect-url")
            ok = value(arg == "--content-url"   ? o.contentUrl
                       : arg == "--gateway-url" ? o.gatewayUrl
                       : arg == "--store-url"   ? o.storeUrl
                       : arg == "--collect-url" ? o.collectUrl
                                                : o.apiKeyFile);
        else {
            result.error = "unknown option '" + arg + "'";
            ok = false;
        }
        if (!ok) return result;
    }
    if (o.start && !o.seed)
        result.error = "--start sets the clock of a seeded run: add --seed";
    else if (!o.replay.empty() && (o.seed || o.autoplay))
        result.error = "--replay plays the recorded run: it takes neither --seed nor --autoplay";
    else if (o.autoplay && !o.headless)
        result.error = "--autoplay plays without a window: add --headless";
    return result;
}
