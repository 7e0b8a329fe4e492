#include <gtest/gtest.h>

#include "cloud/CloudPages.h"

namespace {

using nlohmann::json;

struct SummaryCase {
    const char* name;
    json profile;
    const char* summary;
};

class ProgressSummaryTest : public testing::TestWithParam<SummaryCase> {};

// Each side of a conflict reads as the player knows it, whatever the stored members hold.
TEST_P(ProgressSummaryTest, ReadsLevelCoinsGemsAndRooms) {
    EXPECT_EQ(ProgressSummary(GetParam().profile), GetParam().summary);
}

INSTANTIATE_TEST_SUITE_P(Sides, ProgressSummaryTest,
                         testing::Values(SummaryCase{"Full",
                                                     {{"pf_current_level", "250"},
                                                      {"pf_inventory", R"({"coins":900,"hint":3})"},
                                                      {"pf_user_gem", "12"},
                                                      {"pf_deco_complete", R"({"1":true,"2":true})"}},
                                                     "Level 250\n900 coins\n12 gems\n2 rooms"},
                                         SummaryCase{"NewProfile", json::object(),
                                                     "Level 1\n0 coins\n0 gems\n0 rooms"},
                                         SummaryCase{"Garbled",
                                                     {{"pf_current_level", "x"},
                                                      {"pf_inventory", R"({"coins":"many"})"},
                                                      {"pf_user_gem", 5},
                                                      {"pf_deco_complete", "[1,2]"}},
                                                     "Level 1\n0 coins\n0 gems\n0 rooms"}),
                         [](const testing::TestParamInfo<SummaryCase>& info) { return info.param.name; });

}  // namespace
