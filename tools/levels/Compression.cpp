/*
 * Packing runs text through bzip2 and then Base64, and unpacking reverses the two, with a
 * four-byte length in front of the stream to size the output. The Base64 step also decides whether
 * a text is compressed at all: a failed decode is an ordinary empty result, while bytes that
 * decode but do not unpack throw. Each public function calls sodium_init first, which may be
 * repeated at no harm.
 */
#include "Compression.h"

#include <bzlib.h>
#include <sodium.h>

#include <cstdint>
#include <vector>

namespace {

// A length beyond this is taken for a damaged header rather than allocated.
constexpr int32_t kLargestText = 256 * 1024 * 1024;

std::optional<std::vector<unsigned char>> DecodeBase64(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // Three bytes for every four characters, plus three for an incomplete last group: 8 characters
    // reserve 9 bytes and fill at most 6.
    std::vector<unsigned char> bytes(text.size() / 4 * 3 + 3);
    size_t length = 0;
    const char* end = nullptr;
    // Given an end pointer, libsodium stops at the first foreign character and still reports
    // success, so only the comparison with the text's end rejects trailing content. Line breaks
    // and blanks are skipped.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), " \t\r\n", &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size())
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

}  // namespace

std::string CompressString(const std::string& text) {
    if (sodium_init() < 0) throw CompressionError("libsodium failed to start");
    // bzip2's bound: the input plus 1 % plus 600 bytes.
    unsigned int packedLength = static_cast<unsigned int>(text.size() + text.size() / 100 + 601);
    std::vector<char> bytes(4 + packedLength);
    auto n = static_cast<uint32_t>(text.size());
    // Lowest byte first whatever the machine's byte order: a length of 300 is stored as 44, 1, 0,
    // 0.
    for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xff);
    // packedLength goes in as the room available and comes back as the bytes used, which the
    // resize below relies on.
    int status = BZ2_bzBuffToBuffCompress(bytes.data() + 4, &packedLength, const_cast<char*>(text.data()),
                                          static_cast<unsigned int>(text.size()), 9, 0, 0);
    if (status != BZ_OK) throw CompressionError("bzip2 compression failed (" + std::to_string(status) + ")");
    bytes.resize(4 + packedLength);
    std::string encoded(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(encoded.data(), encoded.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    encoded.pop_back();  // the terminating zero
    return encoded;
}

std::optional<std::string> UnzipString(const std::string& text) {
    if (sodium_init() < 0) throw CompressionError("libsodium failed to start");
    auto bytes = DecodeBase64(text);
    if (!bytes) return std::nullopt;
    if (bytes->size() < 4) throw CompressionError("too short for the length and a bzip2 stream");
    uint32_t raw = 0;
    for (int i = 0; i < 4; ++i) raw |= static_cast<uint32_t>((*bytes)[static_cast<size_t>(i)]) << (8 * i);
    // Read as signed, a length with the top bit set turns negative, so the check below catches it
    // too.
    auto length = static_cast<int32_t>(raw);
    if (length < 0 || length > kLargestText)
        throw CompressionError("stated length " + std::to_string(length) + " is not a text length");

    std::string result(static_cast<size_t>(length), '\0');
    bz_stream stream{};
    if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK) throw CompressionError("bzip2 failed to start");
    stream.next_in = reinterpret_cast<char*>(bytes->data() + 4);
    stream.avail_in = static_cast<unsigned int>(bytes->size() - 4);
    stream.next_out = result.data();
    stream.avail_out = static_cast<unsigned int>(result.size());
    int status = BZ_OK;
    // Ends when the stated length is filled, even if the stream holds more.
    while (status == BZ_OK && stream.avail_out > 0) {
        status = BZ2_bzDecompress(&stream);
        if (status == BZ_OK && stream.avail_in == 0) break;  // a short stream leaves the rest zero
    }
    // Released before the status is examined, so the throw below leaks nothing.
    BZ2_bzDecompressEnd(&stream);
    if (status != BZ_OK && status != BZ_STREAM_END)
        throw CompressionError("not a bzip2 stream (bzip2 error " + std::to_string(status) + ")");
    for (char& c : result)
        if (static_cast<unsigned char>(c) > 127) c = '?';
    return result;
}

// Only the encoding is tested: "abcd" gives true, yet UnzipString throws on its three bytes.
bool LooksCompressed(const std::string& text) {
    if (sodium_init() < 0) throw CompressionError("libsodium failed to start");
    return DecodeBase64(text).has_value();
}
