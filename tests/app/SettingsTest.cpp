#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "app/CommandLine.h"
#include "app/Settings.h"

namespace {

namespace fs = std::filesystem;

const std::string key = "Zq0SL6mUbyEeVw8xHnJ3TfCk4pRd7aGiYo2Ms9Xu";

class SettingsTest : public testing::Test {
protected:
    fs::path config = fs::path(testing::TempDir()) / ("settings_" + std::to_string(getpid()));
    std::map<std::string, std::string> variables;
    Options options;

    void SetUp() override { fs::create_directories(config); }
    void TearDown() override { fs::remove_all(config); }
    void Write(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    SettingsResult Load() {
        return LoadSettings(
            options, [this](const char* name) { return variables.contains(name) ? variables[name] : ""; },
            config);
    }
};

TEST_F(SettingsTest, NothingSetMeansOffline) {
    SettingsResult result = Load();
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.settings.contentUrl, "");
    EXPECT_EQ(result.settings.gatewayUrl, "");
    EXPECT_EQ(result.settings.apiKey, "");
    EXPECT_EQ(result.settings.ads, "off");  // and without an ad network: no test advertisement
}

TEST_F(SettingsTest, FlagBeatsEnvironmentBeatsSettingsFile) {
    Write(config / "settings.json",
          R"({"content_url":"https://file.test/c/","gateway_url":"https://file.test/prod/",
                                       "api_key_file":"key.txt"})");
    Write(config / "key.txt", "file-key\n");
    Write(config / "flag-key.txt", " flag-key ");
    struct Case {
        const char* what;
        std::string flag, variable, expected;
    };
    const Case cases[] = {
        {"file only", "", "", "https://file.test/prod/"},
        {"environment", "", "https://env.test/prod/", "https://env.test/prod/"},
        {"flag", "https://flag.test/prod/", "https://env.test/prod/", "https://flag.test/prod/"},
    };
    for (const Case& c : cases) {
        options.gatewayUrl = c.flag;
        variables["QUORLIN_GATEWAY_URL"] = c.variable;
        EXPECT_EQ(Load().settings.gatewayUrl, c.expected) << c.what;
    }
    EXPECT_EQ(Load().settings.contentUrl, "https://file.test/c/");

    EXPECT_EQ(Load().settings.apiKey, "file-key");
    variables["QUORLIN_API_KEY"] = key;
    EXPECT_EQ(Load().settings.apiKey, key);
    options.apiKeyFile = (config / "flag-key.txt").string();
    EXPECT_EQ(Load().settings.apiKey, "flag-key");
}

TEST_F(SettingsTest, AddressesAreCheckedAndEndWithASlash) {
    variables["QUORLIN_API_KEY"] = key;
    struct Case {
        std::string url, expected;  // expected empty: refused
    };
    const Case cases[] = {
        {"https://gateway.test/prod", "https://gateway.test/prod/"},
        {"https://gateway.test/prod/", "https://gateway.test/prod/"},
        {"http://127.0.0.1:8080/prod/", "http://127.0.0.1:8080/prod/"},
        {"http://localhost:8080/prod/", "http://localhost:8080/prod/"},
        {"http://gateway.test/prod/", ""},
        {"http://127.0.0.1@gateway.test/prod/", ""},
        {"ftp://127.0.0.1/prod/", ""},
        {"not an address", ""},
    };
    for (const Case& c : cases) {
        options.gatewayUrl = c.url;
        options.contentUrl = c.url;
        options.collectUrl = c.url;
        SettingsResult result = Load();
        if (c.expected.empty()) {
            EXPECT_NE(result.error, "") << c.url;
        } else {
            EXPECT_EQ(result.error, "") << c.url;
            EXPECT_EQ(result.settings.gatewayUrl, c.expected);
            EXPECT_EQ(result.settings.contentUrl, c.expected);
            EXPECT_EQ(result.settings.collectUrl, c.expected);
        }
    }
}

TEST_F(SettingsTest, KeyProblemsAreErrorsThatNeverShowTheKey) {
    options.gatewayUrl = "https://gateway.test/prod/";
    EXPECT_NE(Load().error, "");  // a gateway without a key

    variables["QUORLIN_API_KEY"] = key + "\r\nX-Other: 1";
    SettingsResult injected = Load();
    EXPECT_NE(injected.error, "");
    EXPECT_EQ(injected.error.find(key), std::string::npos);

    variables.clear();
    options.apiKeyFile = (config / "missing").string();
    EXPECT_NE(Load().error, "");
}

TEST_F(SettingsTest, TheStorePageIsAnAddressKeptAsGiven) {
    Write(config / "settings.json", R"({"store_url":"https://store.test/apps/quorlin"})");
    EXPECT_EQ(Load().settings.storeUrl, "https://store.test/apps/quorlin");
    variables["QUORLIN_STORE_URL"] = "https://env.test/quorlin";
    EXPECT_EQ(Load().settings.storeUrl, "https://env.test/quorlin");
    ParseResult parsed = ParseCommandLine({"--store-url", "market://details?id=quorlin"});
    ASSERT_EQ(parsed.error, "");
    options = parsed.options;
    EXPECT_NE(Load().error, "") << "only https pages open on the desktop";
}

TEST_F(SettingsTest, TheSiteShareAndDeveloperPagesAreWebAddresses) {
    Settings defaults = Load().settings;
    EXPECT_EQ(defaults.siteUrl.rfind("https://", 0), 0u);
    Write(
        config / "settings.json",
        R"({"site_url":"https://site.test/q","share_url":"https://get.test/q","developer_url":"https://dev.test"})");
    Settings s = Load().settings;
    EXPECT_EQ(s.siteUrl, "https://site.test/q/") << "the pages are under it";
    EXPECT_EQ(s.shareUrl, "https://get.test/q");
    EXPECT_EQ(s.developerUrl, "https://dev.test");
    variables["QUORLIN_SITE_URL"] = "https://env.test/";
    EXPECT_EQ(Load().settings.siteUrl, "https://env.test/");
    variables.clear();
    for (const char* file :
         {R"j({"site_url":"http://site.test/"})j", R"j({"share_url":"javascript:alert(1)"})j",
          R"j({"developer_url":"file:///etc/passwd"})j"}) {
        Write(config / "settings.json", file);
        EXPECT_NE(Load().error, "") << file;
    }
}

TEST_F(SettingsTest, TheCollectorIsASettingThatNeedsTheKey) {
    Write(config / "settings.json", R"({"collect_url":"https://live.test/"})");
    EXPECT_NE(Load().error, "");
    variables["QUORLIN_API_KEY"] = key;
    EXPECT_EQ(Load().settings.collectUrl, "https://live.test/");
    variables["QUORLIN_COLLECT_URL"] = "http://127.0.0.1:9000";
    EXPECT_EQ(Load().settings.collectUrl, "http://127.0.0.1:9000/");
    options = ParseCommandLine({"--collect-url", "https://flag.test/"}).options;
    EXPECT_EQ(Load().settings.collectUrl, "https://flag.test/");
}

// A settings file that cannot be used is a warning that says where it breaks; every setting it
// would give keeps its default, and the others still count.
TEST_F(SettingsTest, ABrokenSettingsFileIsAWarningAndTheDefaultsStand) {
    struct Case {
        std::string text, says;
    } cases[] = {
        {"[\"https://gateway.test/prod/\"]", "is not a JSON object"},
        {"{\"ads\":\"late\",\n  \"store\" \"defer\"}", "settings.json line 2, column 17: syntax error"},
        {"{\"ads\":\"late\"", "line 1, column 14"},
        {"\n\n", "line 3, column 1"},
        {std::string(2u << 20, ' '), "is larger than 1 MiB"},
    };
    variables["QUORLIN_STORE"] = "cancel";
    for (const Case& c : cases) {
        Write(config / "settings.json", c.text);
        SettingsResult result = Load();
        EXPECT_EQ(result.error, "") << c.says;
        EXPECT_NE(result.warning.find(c.says), std::string::npos) << result.warning;
        EXPECT_NE(result.warning.find("default settings"), std::string::npos) << result.warning;
        EXPECT_EQ(result.settings.ads, Settings{}.ads) << c.says;
        EXPECT_EQ(result.settings.store, "cancel") << c.says;
    }
    Write(config / "settings.json", R"({"ads":"late"})");
    EXPECT_EQ(Load().warning, "");
}

TEST_F(SettingsTest, TheSandboxServicesAnswerAsSetAndRefuseUnknownAnswers) {
    Write(config / "settings.json", R"({"ads":"late","store":"defer","currency":"EUR"})");
    EXPECT_EQ(Load().settings.ads, "late");
    EXPECT_EQ(Load().settings.store, "defer");
    EXPECT_EQ(Load().settings.currency, "EUR");
    ParseResult parsed = ParseCommandLine({"--ads", "nofill", "--store", "cancel"});
    ASSERT_EQ(parsed.error, "");
    options = parsed.options;
    EXPECT_EQ(Load().settings.ads, "nofill");
    EXPECT_EQ(Load().settings.store, "cancel");
    struct Case {
        const char *ads, *store, *currency;
        bool ok;
    } cases[] = {
        {"ok", "ok", "USD", true},    {"off", "ok", "USD", true},        {"sometimes", "ok", "USD", false},
        {"ok", "free", "USD", false},
        {"ok", "fail", "usd", false}, {"ok", "ok", "DOLLAR", false},
    };
    for (const Case& c : cases) {
        options.ads = c.ads;
        options.store = c.store;
        variables["QUORLIN_CURRENCY"] = c.currency;
        EXPECT_EQ(Load().error.empty(), c.ok) << c.ads << " " << c.store << " " << c.currency;
    }
}

TEST_F(SettingsTest, TheSafeAreaIsANumberOfPixels) {
    const std::pair<const char*, float> good[] = {{"", 0}, {"0", 0}, {"88", 88}, {"44.5", 44.5f}};
    for (auto [text, inset] : good) {
        variables["QUORLIN_SAFE_AREA"] = text;
        SettingsResult result = Load();
        EXPECT_EQ(result.error, "") << text;
        EXPECT_FLOAT_EQ(result.settings.safeAreaTop, inset) << text;
    }
    for (const char* bad : {"-5", "lots", "12px", "9000", "nan"}) {
        variables["QUORLIN_SAFE_AREA"] = bad;
        EXPECT_NE(Load().error, "") << bad;
    }
}

TEST(CommandLineTest, TakesTheServerSettings) {
    ParseResult parsed = ParseCommandLine({"--content-url", "https://c.test/", "--gateway-url",
                                           "https://g.test/prod/", "--api-key-file", "/tmp/k"});
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.contentUrl, "https://c.test/");
    EXPECT_EQ(parsed.options.gatewayUrl, "https://g.test/prod/");
    EXPECT_EQ(parsed.options.apiKeyFile, "/tmp/k");
    EXPECT_NE(ParseCommandLine({"--gateway-url"}).error, "");
}

TEST(CommandLineTest, TheStartOfASeededRunsClockIsAWholeNumberOfSeconds) {
    ParseResult parsed = ParseCommandLine({"--seed", "3", "--start", "1796119200"});
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.start, 1796119200);
    for (std::vector<std::string> bad :
         std::vector<std::vector<std::string>>{{"--start", "1796119200"},
                                               {"--seed", "3", "--start", "-1"},
                                               {"--seed", "3", "--start", "12h"},
                                               {"--seed", "3", "--start"}})
        EXPECT_NE(ParseCommandLine(bad).error, "") << bad.back();
}

TEST(CommandLineTest, TheBuiltInPlayerPlaysOnlyWithoutAWindow) {
    EXPECT_EQ(ParseCommandLine({"--headless", "--autoplay", "3"}).error, "");
    EXPECT_NE(ParseCommandLine({"--autoplay", "3"}).error, "");  // a window would wait for a player
    EXPECT_NE(ParseCommandLine({"--level", "l.json", "--autoplay"}).error, "");
    EXPECT_EQ(ParseCommandLine({"--headless", "--autoplay", "--autoplay-pace", "2.5"}).options.autoplayPace, 2.5f);
    for (const char* pace : {"-1", "soon", "61"})
        EXPECT_NE(ParseCommandLine({"--headless", "--autoplay", "--autoplay-pace", pace}).error, "") << pace;
}

TEST(CommandLineTest, ConsentIsYesOrNoOrLeftToThePlayer) {
    EXPECT_EQ(ParseCommandLine({}).options.consent, std::nullopt);
    EXPECT_EQ(ParseCommandLine({"--consent", "yes"}).options.consent, true);
    EXPECT_EQ(ParseCommandLine({"--consent", "no"}).options.consent, false);
    EXPECT_NE(ParseCommandLine({"--consent", "maybe"}).error, "");
    EXPECT_NE(ParseCommandLine({"--consent"}).error, "");
}

}  // namespace
