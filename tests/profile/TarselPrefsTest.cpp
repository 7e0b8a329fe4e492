/*
 * Checks how TarselPrefs turns typed values into stored text and back, using an in-memory store
 * that the test can inspect. Use points the static calls at that store, setters write plain text,
 * and getters parse it on each read. A default is returned only for an absent key, while text that
 * does not parse gives zero or false.
 */
#include <memory>

#include "EngineFixture.h"
#include "platform/services/MemoryPrefsStore.h"
#include "profile/TarselPrefs.h"

namespace {

using TarselPrefsTest = EngineTest;

TEST_F(TarselPrefsTest, StoresTheTextForms) {
    auto store = std::make_shared<MemoryPrefsStore>();
    TarselPrefs::Use(store);
    TarselPrefs::SetInt("negative", -42);
    TarselPrefs::SetInt("max", 2147483647);
    TarselPrefs::SetBool("on", true);
    TarselPrefs::SetBool("off", false);
    TarselPrefs::SetString("text", "Default");
    // Comparing the whole map also proves that no extra entries were written. Booleans are stored
    // as capitalised words.
    EXPECT_EQ(store->Entries(), (std::map<std::string, std::string>{{"max", "2147483647"},
                                                                    {"negative", "-42"},
                                                                    {"off", "False"},
                                                                    {"on", "True"},
                                                                    {"text", "Default"}}));
    TarselPrefs::Save();
    // Five writes came before, so a count of 1 shows that only Save flushes.
    EXPECT_EQ(store->flushCount, 1);
    TarselPrefs::DeleteKey("text");
    EXPECT_FALSE(TarselPrefs::HasKey("text"));
    TarselPrefs::DeleteAll();
    EXPECT_TRUE(store->Entries().empty());
}

TEST_F(TarselPrefsTest, ParsesStoredTextAndFallsToZeroNotTheDefault) {
    struct Case {
        std::string text;
        int asInt;
        bool asBool;
        float asFloat;
    };
    // Parsing takes the whole text or nothing: 1.5 is not truncated to 1 and 12abc is not read as
    // 12. Eleven nines overflow an int and give 0, yet fit a float.
    const std::vector<Case> cases{
        {"12", 12, false, 12.f},          {"-7", -7, false, -7.f},
        {"1.5", 0, false, 1.5f},          {"", 0, false, 0.f},
        {"abc", 0, false, 0.f},           {"12abc", 0, false, 0.f},
        {"99999999999", 0, false, 1e11f}, {"True", 0, true, 0.f},
        {"true", 0, true, 0.f},           {"False", 0, false, 0.f},
        {"yes", 0, false, 0.f},           {" 3", 0, false, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TarselPrefs::SetString("k", c.text);
        // The defaults 99 and true differ from the expected fallbacks, so returning a default by
        // mistake would show.
        EXPECT_EQ(TarselPrefs::GetInt("k", 99), c.asInt);
        EXPECT_EQ(TarselPrefs::GetBool("k", true), c.asBool);
        EXPECT_FLOAT_EQ(TarselPrefs::GetFloat("k", 99.f), c.asFloat);
        EXPECT_EQ(TarselPrefs::GetString("k", "default"), c.text);
    }
    EXPECT_EQ(TarselPrefs::GetInt("absent", 18), 18);
    EXPECT_TRUE(TarselPrefs::GetBool("absent", true));
    EXPECT_FLOAT_EQ(TarselPrefs::GetFloat("absent", 0.5f), 0.5f);
    EXPECT_EQ(TarselPrefs::GetString("absent", "Default"), "Default");
}

}  // namespace
