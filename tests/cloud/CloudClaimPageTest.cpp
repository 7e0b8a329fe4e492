#include <gtest/gtest.h>

#include <regex>

#include <memory>
#include <optional>
#include <string>

#include "SceneFixture.h"
#include "EngineFixture.h"
#include "Loopback.h"
#include "TempFolder.h"
#include "app/Scene.h"
#include "cloud/CloudClient.h"
#include "platform/engine/Button.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Text.h"
#include "platform/services/MemoryPrefsStore.h"
#include "profile/ProfileAssistant.h"
#include "profile/TarselPrefs.h"
#include "screens/LocalizationAssistant.h"
#include "screens/NestedScrollManager.h"
#include "screens/UIAssistant.h"
#include "services/Consent.h"
#include "tools/server/LiveOpsServer.h"
#include "tools/server/SqliteStorage.h"

namespace {

using nlohmann::json;

const std::string key = "c1a1mc1a1mc1a1mc1a1mc1a1mc1a1mc1a1mc1a1m";

// The whole game on a tablet with the cloud on a live-ops server on loopback; a phone at level
// 250 has made a transfer code.
class CloudClaimPageTest : public EngineTest {
protected:
    TempFolder folder;
    std::unique_ptr<LiveOpsServer> server;
    std::shared_ptr<MemoryPrefsStore> phone = std::make_shared<MemoryPrefsStore>();
    std::shared_ptr<MemoryPrefsStore> tablet = std::make_shared<MemoryPrefsStore>();
    std::string code;

    void SetUp() override {
        server = std::make_unique<LiveOpsServer>(LiveOpsServer::Options{
            .apiKey = key, .port = 0, .saves = std::make_shared<SqliteStorage>(folder / "saves.db")});
        ASSERT_EQ(server->Start(), "");
        phone->Set("pf_current_level", "250");
        TarselPrefs::Use(phone);
        CloudClient onPhone({.url = Url(), .apiKey = key});
        std::optional<std::string> error;
        HttpRequestHandle link = onPhone.Link([&](const std::string& failed, const json& answer) {
            error = failed;
            code = answer.value("code", "");
        });
        ASSERT_TRUE(loopback::RunUntil(run, [&] { return error.has_value(); }));
        ASSERT_EQ(*error, "");

        TarselPrefs::Use(tablet);
        TarselPrefs::SetInt(ProfileAssistant::keyFirstPass, 3);  // past the first levels: the map
        TarselPrefs::SetInt(ProfileAssistant::keyCurrentLevel, 3);
        TarselPrefs::SetString(ProfileAssistant::keyWeekReward,  // and the week's reward taken
                               std::to_string(DateTime::Now().AddDays(1).ToBinary()));
        Consent::FixForRun(false);
        Settings settings;
        settings.cloudUrl = Url();
        settings.apiKey = key;
        BuildScene(settings);
        ASSERT_TRUE(ShowsPage("MainUI"));
    }
    void TearDown() override {
        Http::Install(nullptr);
        server.reset();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(server->port()) + "/"; }

    static std::string Page() { return TestScene().pages->CurrentPage.value_or(""); }
    bool ShowsPage(const std::string& page) {
        return loopback::RunUntil(
            run, [&] { return Page() == page && CPanel::uiAnimation == 0; }, 5);
    }
    static GameObject* Find(const std::string& path) {
        GameObject* found = TestScene().pages->gameObject->Find(path);
        EXPECT_NE(found, nullptr) << path;
        return found;
    }
    static void Tap(const std::string& path) {
        if (GameObject* target = Find(path))
            EventSystem::Tap(target->GetComponent<RectTransform>()->CanvasRect().center());
    }
    static std::string Shown(const std::string& path) {
        GameObject* label = Find(path);
        return label ? label->GetComponent<Text>()->text : "";
    }
    // The code's places as the player reads them, "_" where still empty.
    static std::string Code() {
        std::string shown;
        for (int i = 0; i < 15; ++i) {
            std::string c = Shown("CloudClaim/Window/Code/" + std::to_string(i) + "/Character");
            shown += c.empty() ? "_" : c;
        }
        return shown;
    }
    // From the settings page: "Enter a code", then the code typed key by key.
    void Enter(const std::string& typed) {
        ASSERT_TRUE(loopback::RunUntil(
            run, [] { return NestedScrollManager::main && NestedScrollManager::main->initialize; }, 5));
        NestedScrollManager::main->TabClick(4);
        ASSERT_TRUE(loopback::RunUntil(run, [] { return GameObject::FindInScene("EnterCode") != nullptr; }, 5));
        GameObject* button = GameObject::FindInScene("EnterCode");
        ASSERT_NE(button, nullptr);
        for (auto& click : button->GetComponent<Button>()->onClick) click();
        ASSERT_TRUE(ShowsPage("CloudClaim"));
        for (char c : typed) EventSystem::Type(static_cast<char32_t>(c));
    }
};

enum class Claim { Good, Unknown, Offline };

class CloudClaimFlow : public CloudClaimPageTest, public testing::WithParamInterface<Claim> {};

// Only a confirmed claim replaces the tablet's progress, and the player reads what came of it.
TEST_P(CloudClaimFlow, TellsTheOutcomeAndReplacesProgressOnlyOnSuccess) {
    const Claim claim = GetParam();
    // Shown in groups, typed with or without the dashes.
    EXPECT_TRUE(std::regex_match(code, std::regex("[A-Z2-9]{5}-[A-Z2-9]{5}-[A-Z2-9]{5}"))) << code;
    const std::string typed = claim == Claim::Unknown ? "ABCDEFGHJK23456" : CloudSaves::NormalCode(code);
    std::string lower;
    for (char c : typed) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Enter(lower.substr(0, 5) + "-0O1IL");  // dashes, and what no code holds, are not taken
    EXPECT_EQ(Code(), typed.substr(0, 5) + std::string(10, '_'));
    Tap("CloudClaim/Window/Claim");  // too short to claim
    run.RunFrames(2);
    EXPECT_EQ(Page(), "CloudClaim");
    EXPECT_EQ(Shown("CloudClaim/Window/Message"), LocalizationAssistant::Phrase("cloud_claim_short"));
    EventSystem::Type(EventSystem::erase);
    for (char c : lower.substr(4) + "zz") EventSystem::Type(static_cast<char32_t>(c));  // and no more than 15
    EXPECT_EQ(Code(), typed);

    // Claim asks first; the answer "Cancel" leaves everything as it was.
    Tap("CloudClaim/Window/Claim");
    ASSERT_TRUE(ShowsPage("CloudClaimConfirm"));
    Tap("CloudClaimConfirm/Window/Cancel");
    ASSERT_TRUE(ShowsPage("CloudClaim"));
    EXPECT_EQ(tablet->Get("pf_current_level", ""), "3");

    if (claim == Claim::Offline) {
        Http::Install(nullptr);
        server.reset();
    }
    Tap("CloudClaim/Window/Claim");
    ASSERT_TRUE(ShowsPage("CloudClaimConfirm"));
    Tap("CloudClaimConfirm/Window/Replace");
    ASSERT_TRUE(ShowsPage("CloudClaim"));
    const char* outcome = claim == Claim::Good      ? "cloud_claim_done"
                          : claim == Claim::Unknown ? "cloud_claim_unknown"
                                                    : "cloud_offline";
    ASSERT_TRUE(loopback::RunUntil(run, [&] {
        return Shown("CloudClaim/Window/Message") == LocalizationAssistant::Phrase(outcome);
    })) << Shown("CloudClaim/Window/Message");
    EXPECT_EQ(tablet->Get("pf_current_level", ""), claim == Claim::Good ? "250" : "3");
    EXPECT_EQ(tablet->Get(CloudClient::keyPlayer, "") == phone->Get(CloudClient::keyPlayer, ""),
              claim == Claim::Good);
}

std::string ClaimName(const testing::TestParamInfo<Claim>& info) {
    const char* names[] = {"GoodCode", "UnknownCode", "Offline"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Answers, CloudClaimFlow,
                         testing::Values(Claim::Good, Claim::Unknown, Claim::Offline), ClaimName);

}  // namespace
