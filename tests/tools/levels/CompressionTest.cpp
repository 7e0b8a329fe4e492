/*
 * Checks how text is packed into Base64 that holds a length and a bzip2 stream, and how it is read
 * back. Packed builds such input by hand with a length of the test's choosing, so that it can
 * disagree with the stream. UnzipString is the lenient reader: it gives no value for text that is
 * not Base64 and cuts or fills to the stated length. UnzipExact is the strict one and throws on
 * such a mismatch, and the last test sees the command line tool refuse one too.
 */
#include "content/CompressionHelper.h"

#include <bzlib.h>
#include <gtest/gtest.h>
#include <sodium.h>

#include <sys/wait.h>

#include <cstdlib>
#include <vector>

#include "TempFolder.h"

namespace {

using Tarsel::Compress::CompressionHelper;
using Tarsel::Compress::UnzipError;

// Compressed text is whatever reads as Base64.
bool LooksCompressed(const std::string& text) {
    try {
        // No value means the text was not Base64; a throw means it was Base64 without a good
        // stream, so it still counts as compressed.
        return CompressionHelper::UnzipString(text).has_value();
    } catch (const UnzipError&) {
        return true;
    }
}

// Base64 of a stated length followed by a bzip2 stream of `text`.
std::string Packed(int32_t statedLength, const std::string& text) {
    // bzip2 output may outgrow its input by one percent plus 600 bytes; one more byte makes up for
    // the integer division, and the first 4 bytes hold the length.
    std::vector<char> bytes(4 + text.size() + text.size() / 100 + 601);
    // The lowest byte goes first: 3 becomes 03 00 00 00, and -1 becomes ff ff ff ff through the
    // unsigned cast.
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<size_t>(i)] =
            static_cast<char>((static_cast<uint32_t>(statedLength) >> (8 * i)) & 0xff);
    // Carries the room available into the call and the bytes written out of it, so the vector can
    // be trimmed only afterwards.
    unsigned int length = static_cast<unsigned int>(bytes.size() - 4);
    EXPECT_EQ(BZ2_bzBuffToBuffCompress(bytes.data() + 4, &length, const_cast<char*>(text.data()),
                                       static_cast<unsigned int>(text.size()), 9, 0, 0),
              BZ_OK);
    bytes.resize(4 + length);
    std::string encoded(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(encoded.data(), encoded.size(), reinterpret_cast<unsigned char*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    // The encoded length counts the terminating zero that sodium writes, which must not become
    // part of the text.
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
    // The accented letter is two bytes above 0x7f, and each comes back as a question mark; the
    // fourth byte of the stated length is zero fill.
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

// The tool unpacks to the letter: a stream that does not end exactly at its declared length, or
// has bytes after it, is an error rather than a cut or zero-padded text.
TEST(CompressionTest, UnpackingForTheToolsNeedsTheExactLength) {
    EXPECT_EQ(CompressionHelper::UnzipExact(Packed(3, "abc")), "abc");
    EXPECT_EQ(CompressionHelper::UnzipExact(Packed(0, "")), "");
    EXPECT_EQ(CompressionHelper::UnzipExact(Packed(3, "a\xc3\xa9")), "a\xc3\xa9") << "bytes stay as they are";
    std::string whole = Packed(3, "abc");
    std::vector<unsigned char> raw(whole.size());
    size_t rawLength = 0;
    sodium_base642bin(raw.data(), raw.size(), whole.data(), whole.size(), nullptr, &rawLength, nullptr,
                      sodium_base64_VARIANT_ORIGINAL);
    raw.resize(rawLength);
    auto encode = [](std::vector<unsigned char> bytes) {
        std::string text(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
        sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(),
                          sodium_base64_VARIANT_ORIGINAL);
        text.pop_back();
        return text;
    };
    // Both copies keep the stated length of 3. One loses the last six bytes of its stream, the
    // other gains a byte after it; encoding them again keeps the Base64 valid, so it is the stream
    // that gets refused.
    std::vector<unsigned char> cut(raw.begin(), raw.end() - 6), padded = raw;
    padded.push_back(0);
    const std::pair<std::string, const char*> cases[] = {
        {Packed(2, "abc"), "more than the declared 2"},
        {Packed(5, "abc"), "holds 3 bytes, not the declared 5"},
        {Packed(100000, std::string(10, 'x')), "holds 10 bytes"},
        {encode(cut), "cut short"},
        {encode(padded), "1 bytes follow the end of the stream"},
        {"{\"version\": 1}", "not Base64"},
        {Packed(-1, "abc"), "out of range"},
    };
    // Caught by hand rather than with EXPECT_THROW because the message must also contain the given
    // words.
    for (const auto& [text, says] : cases) {
        try {
            CompressionHelper::UnzipExact(text);
            ADD_FAILURE() << "accepted: " << says;
        } catch (const UnzipError& error) {
            EXPECT_NE(std::string(error.what()).find(says), std::string::npos) << error.what();
        }
    }
}

TEST(CompressionTest, TheUnpackCommandFailsOnAWrongLength) {
    TempFolder folder;
    folder.Write("padded.ep", Packed(5, "abc"));
    folder.Write("good.ep", Packed(3, "abc"));
    auto unpack = [&](const std::string& name) {
        std::string command = QUORLIN_BINARY_DIR "/quorlin-levels unpack '" + (folder / name).string() +
                              "' --out '" + (folder / (name + ".txt")).string() + "' 2>/dev/null";
        // std::system returns a wait status, so the exit code has to be taken out of it.
        return WEXITSTATUS(std::system(command.c_str()));
    };
    EXPECT_EQ(unpack("padded.ep"), 1);
    // A refused file must leave no output behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "padded.ep.txt"));
    EXPECT_EQ(unpack("good.ep"), 0);
    EXPECT_EQ(folder.Read("good.ep.txt"), "abc");
}

}  // namespace
