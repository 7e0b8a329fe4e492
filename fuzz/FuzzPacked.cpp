// The packed form: Base64 of a length and a bzip2 stream, read as the game reads it and as the
// level tool unpacks it. Both end in a text or an UnzipError, within the length cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/CompressionHelper.h"

using Tarsel::Compress::CompressionHelper;
using Tarsel::Compress::UnzipError;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        if (auto plain = CompressionHelper::UnzipString(text))
            if (plain->size() > CompressionHelper::maxTextLength) std::abort();
    } catch (const UnzipError&) {
    }
    try {
        std::string exact = CompressionHelper::UnzipExact(text);
        // What unpacks exactly packs back to the same text.
        if (CompressionHelper::UnzipExact(CompressionHelper::ZipString(exact)) != exact) std::abort();
    } catch (const UnzipError&) {
    }
    return 0;
}
