#pragma once
#include <optional>
#include <stdexcept>
#include <string>

// The compressed form of episode texts: Base64 (standard alphabet, padded) of the text's length as
// a signed 32-bit little-endian number followed by a bzip2 stream of the text.

std::string CompressString(const std::string& text);

// Thrown when a text is Base64 but does not hold the length and a bzip2 stream.
struct CompressionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The uncompressed text, or empty when `text` is not Base64 (plain JSON never is). As the game
// reads it: exactly the stated length (zero-filled when the stream is shorter), bytes above 127
// as "?". Throws CompressionError when the Base64 bytes are no such stream.
std::optional<std::string> UnzipString(const std::string& text);

// True when `text` is Base64, which no plain episode text is.
bool LooksCompressed(const std::string& text);
