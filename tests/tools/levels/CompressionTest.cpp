#include "content/CompressionHelper.h"

#include <bzlib.h>
#include <gtest/gtest.h>
#include <sodium.h>

#include <vector>

namespace {

using Tarsel::Compress::CompressionHelper;
using Tarsel::Compress::UnzipError;

// Compressed text is whatever reads as Base64.
bool LooksCompressed(const std::string& text) {
    try {
        return CompressionHelper::UnzipString(text).has_value();
    } catch (const UnzipError&) {
        return true;
    }
}

// Base64 of a stated length followed by a bzip2 stream of `text`.
std::string Packed(int32_t statedLength, const std::string& text) {
    std::vector<char> bytes(4 + text.size() + text.size() / 100 + 601);
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<size_t>(i)] =
            static_cast<char>((static_cast<uint32_t>(statedLength) >> (8 * i)) & 0xff);
    unsigned int length = static_cast<unsigned int>(bytes.size() - 4);
    EXPECT_EQ(BZ2_bzBuffToBuffCompress(bytes.data() + 4, &length, const_cast<char*>(text.data()),
                                       static_cast<unsigned int>(text.size()), 9, 0, 0),
              BZ_OK);
    bytes.resize(4 + length);
    std::string encoded(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(encoded.data(), encoded.size(), reinterpret_cast<unsigned char*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    encoded.pop_back();
    return encoded;
}

TEST(CompressionTest, PackAndUnpackRoundTrip) {
    std::string episode = R"({"version": 2, "levels": [{"number": 1, "slot": [{"x": 0, "y": 0, "f": 0}]}]})";
    for (const std::string& text : {episode, std::string(), std::string(100000, 'x') + "\n"}) {
        std::string packed = CompressionHelper::ZipString(text);
        EXPECT_TRUE(LooksCompressed(packed));
        EXPECT_EQ(CompressionHelper::UnzipString(packed), text);
        EXPECT_EQ(CompressionHelper::UnzipString(packed + "\n"), text)
            << "a trailing newline is not part of the Base64";
    }
}

TEST(CompressionTest, ReadsAsTheGameReads) {
    EXPECT_EQ(CompressionHelper::UnzipString(Packed(3, "abc")), "abc");
    EXPECT_EQ(CompressionHelper::UnzipString(Packed(2, "abc")), "ab");  // one read of the stated length
    EXPECT_EQ(CompressionHelper::UnzipString(Packed(5, "abc")), std::string("abc\0\0", 5));
    EXPECT_EQ(CompressionHelper::UnzipString(Packed(4, "a\xc3\xa9")), "a??" + std::string(1, '\0'));
    EXPECT_EQ(CompressionHelper::UnzipString("{\"version\": 1}"), std::nullopt);
    EXPECT_FALSE(LooksCompressed("{\"levels\": []}"));
    EXPECT_EQ(CompressionHelper::UnzipString(""), std::nullopt);
}

TEST(CompressionTest, Base64ThatHoldsNoStreamIsAnError) {
    EXPECT_THROW(CompressionHelper::UnzipString("QUJD"), UnzipError);  // three bytes: no length
    EXPECT_THROW(CompressionHelper::UnzipString("AwAAAGFiYw=="),
                 UnzipError);  // length 3, then "abc" unpacked
    EXPECT_THROW(CompressionHelper::UnzipString(Packed(-1, "abc")), UnzipError);
}

}  // namespace
