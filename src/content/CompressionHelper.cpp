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
    std::vector<unsigned char> bytes(text.size() / 4 * 3 + 3);
    size_t length = 0;
    // Line breaks and spaces are skipped, as a file saved by an editor may carry them.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), " \t\r\n", &length, nullptr,
                          base64Variant) != 0)
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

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
    while (stream.avail_out > 0) {
        rc = BZ2_bzDecompress(&stream);
        if (rc != BZ_OK || stream.avail_in == 0) break;
    }
    BZ2_bzDecompressEnd(&stream);
    if (rc == BZ_STREAM_END || stream.avail_out == 0) return;
    throw UnzipError(rc == BZ_OK ? "bzip2: stream cut short" : "bzip2: not a valid stream");
}
}  // namespace

std::optional<std::string> CompressionHelper::UnzipString(const std::string& text) {
    auto bytes = DecodeBase64(text);
    // An empty text holds no compressed text either: it is used as it is.
    if (!bytes || bytes->empty()) return std::nullopt;
    if (bytes->size() < lengthBytes) throw UnzipError("compressed text: no length");
    std::int32_t declared = ReadLength(*bytes);
    if (declared < 0 || static_cast<std::size_t>(declared) > maxTextLength)
        throw UnzipError("compressed text: length out of range");

    std::string result(static_cast<std::size_t>(declared), '\0');
    Decompress(bytes->data() + lengthBytes, bytes->size() - lengthBytes, result);
    for (char& c : result)
        if (static_cast<unsigned char>(c) > 127) c = '?';
    return result;
}

std::string CompressionHelper::ZipString(const std::string& text) {
    if (text.size() > maxTextLength) throw std::length_error("text too long to compress");
    unsigned compressedLength = static_cast<unsigned>(text.size() + text.size() / 100 + 600);
    std::vector<unsigned char> bytes(lengthBytes + compressedLength);
    auto n = static_cast<std::uint32_t>(text.size());
    for (std::size_t i = 0; i < lengthBytes; ++i) bytes[i] = static_cast<unsigned char>(n >> (8 * i));
    int rc =
        BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(bytes.data() + lengthBytes), &compressedLength,
                                 const_cast<char*>(text.data()), static_cast<unsigned>(text.size()), 9, 0, 0);
    if (rc != BZ_OK) throw std::runtime_error("bzip2: compression failed");
    bytes.resize(lengthBytes + compressedLength);

    std::string encoded(sodium_base64_ENCODED_LEN(bytes.size(), base64Variant), '\0');
    sodium_bin2base64(encoded.data(), encoded.size(), bytes.data(), bytes.size(), base64Variant);
    encoded.resize(encoded.size() - 1);  // the terminating zero
    return encoded;
}

}  // namespace Tarsel::Compress
