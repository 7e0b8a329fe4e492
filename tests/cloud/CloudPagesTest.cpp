#include <gtest/gtest.h>

#include "cloud/CloudPages.h"
#include "platform/engine/Resources.h"
#include "screens/LocalizationAssistant.h"

namespace {

using nlohmann::json;

struct SummaryCase {
    const char* name;
    json profile;
    const char* summary;  // in English
    const char* korean;
};

class ProgressSummaryTest : public testing::TestWithParam<SummaryCase> {
protected:
    ProgressSummaryTest() { Resources::SetRoot(std::string(QUORLIN_SOURCE_DIR) + "/assets"); }
    static std::string In(SystemLanguage language, const Ui::Caption& caption) {
        return LocalizationAssistant::Format(LocalizationAssistant::Load(language)[caption.key],
                                             caption.args);
    }
};

// Each side of a conflict reads as the player knows it, in the player's language, whatever the
// stored members hold.
TEST_P(ProgressSummaryTest, ReadsLevelCoinsGemsAndRooms) {
    const Ui::Caption summary = ProgressSummary(GetParam().profile);
    EXPECT_EQ(In(SystemLanguage::English, summary), GetParam().summary);
    EXPECT_EQ(In(SystemLanguage::Korean, summary), GetParam().korean);
}

INSTANTIATE_TEST_SUITE_P(Sides, ProgressSummaryTest,
                         testing::Values(SummaryCase{"Full",
                                                     {{"pf_current_level", "250"},
                                                      {"pf_inventory", R"({"coins":900,"hint":3})"},
                                                      {"pf_user_gem", "12"},
                                                      {"pf_deco_complete", R"({"1":true,"2":true})"}},
                                                     "Level 250\n900 coins\n12 gems\n2 rooms",
                                                     "레벨 250\n코인 900개\n보석 12개\n완성한 방 2개"},
                                         SummaryCase{"NewProfile", json::object(),
                                                     "Level 1\n0 coins\n0 gems\n0 rooms",
                                                     "레벨 1\n코인 0개\n보석 0개\n완성한 방 0개"},
                                         SummaryCase{"Garbled",
                                                     {{"pf_current_level", "x"},
                                                      {"pf_inventory", R"({"coins":"many"})"},
                                                      {"pf_user_gem", 5},
                                                      {"pf_deco_complete", "[1,2]"}},
                                                     "Level 1\n0 coins\n0 gems\n0 rooms",
                                                     "레벨 1\n코인 0개\n보석 0개\n완성한 방 0개"}),
                         [](const testing::TestParamInfo<SummaryCase>& info) { return info.param.name; });

}  // namespace
