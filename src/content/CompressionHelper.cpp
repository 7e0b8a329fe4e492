/*
 * Packs a text as Base64 around four length bytes and a bzip2 stream, and unpacks it again. Both
 * readers decode the Base64, check the declared length before a buffer is sized by it, then
 * decompress what follows those four bytes. UnzipString accepts a stream that is shorter or longer
 * than declared, while UnzipExact compares stream and length and throws on a difference. ZipString
 * writes the form both of them read.
 */
#include "content/CompressionHelper.h"

#include <bzlib.h>
#include <sodium.h>

#include <cstdint>
#include <vector>

namespace Tarsel::Compress {

namespace {
constexpr int base64Variant = sodium_base64_VARIANT_ORIGINAL;
constexpr std::size_t lengthBytes = 4;

std::optional<std::vector<unsigned char>> DecodeBase64(const std::string& text) {
    // Four characters carry three bytes, and the extra 3 cover a remainder: 10 characters get 2 *
    // 3 + 3 = 9 bytes of room, and can hold at most 7.
    std::vector<unsigned char> bytes(text.size() / 4 * 3 + 3);
    size_t length = 0;
    // Line breaks and spaces are skipped, as a file saved by an editor may carry them.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), " \t\r\n", &length, nullptr,
                          base64Variant) != 0)
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

// Needs at least four bytes, which DeclaredLength checks first. The lowest byte comes first: 2C 01
// 00 00 gives 44 + 256 = 300. With the top bit set the result is negative and is refused there.
std::int32_t ReadLength(const std::vector<unsigned char>& bytes) {
    std::uint32_t n = 0;
    for (std::size_t i = 0; i < lengthBytes; ++i) n |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    return static_cast<std::int32_t>(n);
}

// Fills out from the bzip2 stream in input; stops when out is full or the stream ends.
void Decompress(const unsigned char* input, std::size_t inputLength, std::string& out) {
    bz_stream stream{};
    if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK) throw UnzipError("bzip2: cannot start");
    stream.next_in = const_cast<char*>(reinterpret_cast<const char*>(input));
    stream.avail_in = static_cast<unsigned>(inputLength);
    stream.next_out = out.data();
    stream.avail_out = static_cast<unsigned>(out.size());
    int rc = BZ_OK;
    // With a declared length of zero the loop never runs, and the stream is not looked at.
    while (stream.avail_out > 0) {
        rc = BZ2_bzDecompress(&stream);
        // Once the input is used up, further calls would return BZ_OK without progress, so the
        // loop has to end here.
        if (rc != BZ_OK || stream.avail_in == 0) break;
    }
    BZ2_bzDecompressEnd(&stream);
    // A stream that ends early is accepted too; the rest of out keeps the zeros it was created
    // with.
    if (rc == BZ_STREAM_END || stream.avail_out == 0) return;
    // BZ_OK at this point means the input ran out before the end of the stream.
    throw UnzipError(rc == BZ_OK ? "bzip2: stream cut short" : "bzip2: not a valid stream");
}

// The declared length as a size, once it is in range.
std::size_t DeclaredLength(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < lengthBytes) throw UnzipError("compressed text: no length");
    std::int32_t declared = ReadLength(bytes);
    if (declared < 0 || static_cast<std::size_t>(declared) > CompressionHelper::maxTextLength)
        throw UnzipError("compressed text: length out of range");
    return static_cast<std::size_t>(declared);
}
}  // namespace

std::optional<std::string> CompressionHelper::UnzipString(const std::string& text) {
    auto bytes = DecodeBase64(text);
    // An empty text holds no compressed text either: it is used as it is.
    if (!bytes || bytes->empty()) return std::nullopt;
    std::string result(DeclaredLength(*bytes), '\0');
    Decompress(bytes->data() + lengthBytes, bytes->size() - lengthBytes, result);
    for (char& c : result)
        if (static_cast<unsigned char>(c) > 127) c = '?';
    return result;
}

std::string CompressionHelper::UnzipExact(const std::string& text) {
    auto bytes = DecodeBase64(text);
    if (!bytes) throw UnzipError("not compressed text (not Base64)");
    const std::size_t declared = DeclaredLength(*bytes);
    // One byte more than declared: a stream that fills it is longer than its length says.
    std::string result(declared + 1, '\0');
    bz_stream stream{};
    if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK) throw UnzipError("bzip2: cannot start");
    stream.next_in = reinterpret_cast<char*>(bytes->data() + lengthBytes);
    stream.avail_in = static_cast<unsigned>(bytes->size() - lengthBytes);
    stream.next_out = result.data();
    stream.avail_out = static_cast<unsigned>(result.size());
    int rc = BZ_OK;
    while (rc == BZ_OK && stream.avail_out > 0 && stream.avail_in > 0) rc = BZ2_bzDecompress(&stream);
    // Declared 300 gives a buffer of 301: an exact stream leaves one byte free and produces 300, a
    // longer one fills it and produces 301.
    const std::size_t produced = result.size() - stream.avail_out;
    const unsigned after = stream.avail_in;
    BZ2_bzDecompressEnd(&stream);
    if (rc != BZ_OK && rc != BZ_STREAM_END) throw UnzipError("bzip2: not a valid stream");
    // Must come before the cut-short check: a full buffer also ends the loop with BZ_OK and would
    // be reported as a stream that is cut short.
    if (produced > declared)
        throw UnzipError("the stream holds more than the declared " + std::to_string(declared) + " bytes");
    if (rc != BZ_STREAM_END)
        throw UnzipError("the stream is cut short at " + std::to_string(produced) + " of the declared " +
                         std::to_string(declared) + " bytes");
    if (produced < declared)
        throw UnzipError("the stream holds " + std::to_string(produced) + " bytes, not the declared " +
                         std::to_string(declared));
    if (after > 0) throw UnzipError(std::to_string(after) + " bytes follow the end of the stream");
    result.resize(declared);
    return result;
}

std::string CompressionHelper::ZipString(const std::string& text) {
    if (text.size() > maxTextLength) throw std::length_error("text too long to compress");
    // The worst case bzip2 documents is one percent growth plus 600 bytes: 1000 bytes get room for
    // 1610.
    unsigned compressedLength = static_cast<unsigned>(text.size() + text.size() / 100 + 600);
    std::vector<unsigned char> bytes(lengthBytes + compressedLength);
    auto n = static_cast<std::uint32_t>(text.size());
    for (std::size_t i = 0; i < lengthBytes; ++i) bytes[i] = static_cast<unsigned char>(n >> (8 * i));
    // compressedLength goes in as the room available and comes back as the size used, which the
    // resize below relies on.
    int rc =
        BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(bytes.data() + lengthBytes), &compressedLength,
                                 const_cast<char*>(text.data()), static_cast<unsigned>(text.size()), 9, 0, 0);
    if (rc != BZ_OK) throw std::runtime_error("bzip2: compression failed");
    bytes.resize(lengthBytes + compressedLength);

    // The macro counts a terminating zero: 10 bytes give 16 characters and a size of 17.
    std::string encoded(sodium_base64_ENCODED_LEN(bytes.size(), base64Variant), '\0');
    sodium_bin2base64(encoded.data(), encoded.size(), bytes.data(), bytes.size(), base64Variant);
    encoded.resize(encoded.size() - 1);  // the terminating zero
    return encoded;
}

}  // namespace Tarsel::Compress
