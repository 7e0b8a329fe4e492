#pragma once
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

namespace Tarsel::Compress {

// A text that decodes as Base64 but is not a readable compressed text: too short for its length,
// a length out of range, or bytes that are not a bzip2 stream.
class UnzipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Texts stored compressed: Base64 (standard alphabet, padded) of a 4-byte signed little-endian
// length followed by a bzip2 stream of the text.
class CompressionHelper {
public:
    // Declared lengths above this come from damaged or hostile input and are refused.
    static constexpr std::size_t maxTextLength = 16 * 1024 * 1024;

    // The text inside a compressed text; none when text is not Base64 (plain JSON never is), so the
    // caller uses it unchanged. Exactly the declared length comes back: a shorter stream leaves zero
    // bytes at the end, and bytes above 127 become '?'. Throws UnzipError for Base64 that is not a
    // readable compressed text.
    static std::optional<std::string> UnzipString(const std::string& text);
    // The same for the content tools, held to the letter: the stream must end exactly at the
    // declared length, with nothing after it, and bytes stay as they are. Throws UnzipError for
    // anything else, Base64 or not.
    static std::string UnzipExact(const std::string& text);

    // The compressed form of text, as UnzipString reads it (for the content tools and tests).
    static std::string ZipString(const std::string& text);
};

}  // namespace Tarsel::Compress
