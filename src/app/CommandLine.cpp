#include "app/CommandLine.h"

#include <charconv>

namespace {
bool ParseInt(const std::string& text, int& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc{} && end == text.data() + text.size();
}
}  // namespace

std::string UsageText() {
    return "Usage: quorlin [options]\n"
           "  --help              show this text\n"
           "  --headless          run without a window, at a fixed 1/60 s per frame\n"
           "  --frames N          run N frames, then exit\n"
           "  --seed N            seed the random generator (repeatable deals)\n"
           "  --data-dir DIR      keep the player's data and the cache in DIR\n"
           "  --content-url URL   content server for episode updates (or QUORLIN_CONTENT_URL)\n"
           "  --gateway-url URL   server gateway, ending in /prod/ (or QUORLIN_GATEWAY_URL)\n"
           "  --api-key-file FILE the gateway's API key (or QUORLIN_API_KEY)\n";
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
        else if (arg == "--headless")
            o.headless = true;
        else if (arg == "--frames")
            ok = number(o.frames);
        else if (arg == "--seed")
            ok = number(o.seed);
        else if (arg == "--data-dir")
            ok = value(o.dataDir);
        else if (arg == "--content-url" || arg == "--gateway-url" || arg == "--api-key-file")
            ok = value(arg == "--content-url"   ? o.contentUrl
                       : arg == "--gateway-url" ? o.gatewayUrl
                                                : o.apiKeyFile);
        else {
            result.error = "unknown option '" + arg + "'";
            ok = false;
        }
        if (!ok) return result;
    }
    return result;
}
