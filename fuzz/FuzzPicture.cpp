// Downloaded pictures (the house ads, their cache): PNG or JPEG bytes decoded within the caps. A
// picture comes out whole and never larger than asked, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/services/PictureFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int side = 256;  // small caps keep the runs fast; the check is the same at 2048
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto picture = PictureFiles::Decode(bytes, side, side)) {
        if (picture->width <= 0 || picture->height <= 0 || picture->width > side || picture->height > side ||
            picture->pixels.size() != static_cast<size_t>(picture->width) * picture->height)
            std::abort();
        if (PictureFiles::EncodePng(*picture).empty()) std::abort();
    }
    return 0;
}
