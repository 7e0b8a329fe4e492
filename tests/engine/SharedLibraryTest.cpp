#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/SharedLibrary.h"

namespace {

TEST(SharedLibraryTest, FindsTheFunctionsOfALibraryByName) {
    SharedLibrary math("libm.so.6");
    decltype(&::cos) cosine = nullptr;
    math.Find(cosine, "cos");
    ASSERT_TRUE(math.ok()) << math.why();
    ASSERT_NE(cosine, nullptr);
    EXPECT_EQ(cosine(0.0), 1.0);
}

// What is missing is named, nothing is called, and the library counts as unusable even when
// other functions of it were found.
TEST(SharedLibraryTest, AMissingLibraryOrFunctionIsReportedNotCalled) {
    struct Case {
        const char* soname;
        const char* function;
        const char* named;  // the reason names it
    };
    for (const Case& c : {Case{"libquorlin-absent.so.1", "cos", "libquorlin-absent.so.1"},
                          Case{"libm.so.6", "quorlin_absent_function", "quorlin_absent_function"}}) {
        SharedLibrary library(c.soname);
        decltype(&::cos) cosine = nullptr;
        decltype(&::sin) sine = nullptr;
        library.Find(sine, "sin");
        library.Find(cosine, c.function);
        EXPECT_FALSE(library.ok()) << c.soname << " " << c.function;
        EXPECT_NE(library.why().find(c.named), std::string::npos) << library.why();
        EXPECT_EQ(cosine, nullptr);
    }
}

}  // namespace
