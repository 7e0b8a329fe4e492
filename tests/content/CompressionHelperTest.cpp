#include <gtest/gtest.h>
#include <sodium.h>

#include <cstdint>
#include <string>
#include <vector>

#include "content/CompressionHelper.h"

namespace {

using Tarsel::Compress::CompressionHelper;
using Tarsel::Compress::UnzipError;

// Made with the bzip2 command-line tool, so these do not depend on ZipString:
// the length bytes, then `printf abc | bzip2 -9`.
const std::string abcLength3 = "AwAAAEJaaDkxQVkmU1lkjLtzAAAAAQA4ACAAIZgZhGF3JFOFCQZIy7cw";
const std::string abcLength10 = "CgAAAEJaaDkxQVkmU1lkjLtzAAAAAQA4ACAAIZgZhGF3JFOFCQZIy7cw";
const std::string aE9cLength2 = "AgAAAEJaaDkxQVkmU1keo39qAAAAAQEoAAAgIAAhmBmBYXckU4UJAeo39qA=";

std::string Base64(const std::vector<unsigned char>& bytes) {
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    out.pop_back();
    return out;
}

// A valid "abc" stream behind a length chosen by the test.
std::string WithLength(std::int32_t length) {
    std::vector<unsigned char> bytes(4);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(static_cast<std::uint32_t>(length) >> (8 * i));
    std::string abc = abcLength3;
    size_t decodedLength = 0;
    std::vector<unsigned char> decoded(abc.size());
    sodium_base642bin(decoded.data(), decoded.size(), abc.data(), abc.size(), nullptr, &decodedLength,
                      nullptr, sodium_base64_VARIANT_ORIGINAL);
    bytes.insert(bytes.end(), decoded.begin() + 4, decoded.begin() + static_cast<long>(decodedLength));
    return Base64(bytes);
}

TEST(CompressionHelperTest, TextsThatAreNotBase64ComeBackAsNone) {
    for (std::string text : {"{", "{\"version\": 2, \"levels\": []}", "[1, 2]", "abc", "ab*d", "QUJD\"=="})
        EXPECT_EQ(CompressionHelper::UnzipString(text), std::nullopt) << text;
}

TEST(CompressionHelperTest, ReadsTheBzip2ToolsStream) {
    EXPECT_EQ(CompressionHelper::UnzipString(abcLength3), "abc");
    // Line breaks such as an editor adds do not matter.
    EXPECT_EQ(
        CompressionHelper::UnzipString(abcLength3.substr(0, 20) + "\n" + abcLength3.substr(20) + "\r\n"),
        "abc");
}

TEST(CompressionHelperTest, TheDeclaredLengthDecidesTheSize) {
    EXPECT_EQ(CompressionHelper::UnzipString(abcLength10), std::string("abc\0\0\0\0\0\0\0", 10));
    EXPECT_EQ(CompressionHelper::UnzipString(WithLength(2)), "ab");
    EXPECT_EQ(CompressionHelper::UnzipString(WithLength(0)), "");
}

TEST(CompressionHelperTest, BytesAbove127BecomeQuestionMarks) {
    EXPECT_EQ(CompressionHelper::UnzipString(aE9cLength2), "a?");
}

TEST(CompressionHelperTest, UnreadableBase64IsAnError) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"shorter than the length", Base64({3, 0, 0})},
        {"no stream after the length", Base64({3, 0, 0, 0})},
        {"bytes that are not bzip2", Base64({3, 0, 0, 0, 'n', 'o', 't', ' ', 'b', 'z', 'i', 'p'})},
        {"a stream cut short", abcLength3.substr(0, 36)},
        {"a negative length", WithLength(-1)},
        {"a length over the cap",
         WithLength(static_cast<std::int32_t>(CompressionHelper::maxTextLength + 1))},
        {"the largest length", WithLength(INT32_MAX)},
    };
    for (const Case& c : cases) EXPECT_THROW(CompressionHelper::UnzipString(c.text), UnzipError) << c.what;
}

TEST(CompressionHelperTest, LengthAtTheCapIsAccepted) {
    // A stream shorter than the length leaves zeros: this allocates the full 16 MiB once.
    auto text = CompressionHelper::UnzipString(
        WithLength(static_cast<std::int32_t>(CompressionHelper::maxTextLength)));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->size(), CompressionHelper::maxTextLength);
    EXPECT_EQ(text->substr(0, 4), std::string("abc\0", 4));
}

TEST(CompressionHelperTest, ZipStringRoundTrips) {
    std::string episode = R"({"version":2,"levels":[{"number":1,"slots":[]}]})";
    std::string zipped = CompressionHelper::ZipString(episode);
    EXPECT_EQ(CompressionHelper::UnzipString(zipped), episode);
    EXPECT_EQ(CompressionHelper::UnzipString(CompressionHelper::ZipString("")), "");
    std::string big(200000, 'x');
    for (size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>('a' + i % 26);
    EXPECT_EQ(CompressionHelper::UnzipString(CompressionHelper::ZipString(big)), big);
}

}  // namespace
