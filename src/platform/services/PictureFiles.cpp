#include "platform/services/PictureFiles.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace {

bool StartsWith(std::string_view bytes, std::string_view magic) {
    return bytes.substr(0, magic.size()) == magic;
}

std::optional<Picture> DecodePng(std::string_view bytes, int maxWidth, int maxHeight) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(maxWidth) ||
        image.height > static_cast<png_uint_32>(maxHeight)) {
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;  // bytes R, G, B, A: the order Picture keeps
    Picture picture(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return picture;
}

// libjpeg reports a damaged file by calling error_exit, which must not return: it jumps back.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

void JumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->back, 1);
}

void Quiet(j_common_ptr) {}

// Only plain C objects live in this frame, so the jump skips no destructor; the rows go into
// rgb, which the caller owns.
bool ReadJpeg(const unsigned char* data, unsigned long size, int maxWidth, int maxHeight,
              std::vector<unsigned char>* rgb, int* width, int* height) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JumpBack;
    error.manager.output_message = Quiet;
    if (setjmp(error.back)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 || info.image_height == 0 ||
        info.image_width > static_cast<JDIMENSION>(maxWidth) ||
        info.image_height > static_cast<JDIMENSION>(maxHeight)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    *width = static_cast<int>(info.output_width);
    *height = static_cast<int>(info.output_height);
    rgb->resize(static_cast<size_t>(*width) * *height * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgb->data() + static_cast<size_t>(info.output_scanline) * *width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

std::optional<Picture> DecodeJpeg(std::string_view bytes, int maxWidth, int maxHeight) {
    std::vector<unsigned char> rgb;
    int width = 0, height = 0;
    if (!ReadJpeg(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), maxWidth, maxHeight,
                  &rgb, &width, &height))
        return std::nullopt;
    Picture picture(width, height);
    for (size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = 0xFF000000u | rgb[i * 3] | (rgb[i * 3 + 1] << 8) | (rgb[i * 3 + 2] << 16);
    return picture;
}

}  // namespace

std::optional<Picture> PictureFiles::Decode(std::string_view bytes, int maxWidth, int maxHeight) {
    if (StartsWith(bytes, "\x89PNG\r\n\x1a\n")) return DecodePng(bytes, maxWidth, maxHeight);
    if (StartsWith(bytes, "\xFF\xD8\xFF")) return DecodeJpeg(bytes, maxWidth, maxHeight);
    return std::nullopt;
}

std::string PictureFiles::EncodePng(const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0) return {};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, picture.pixels.data(), 0, nullptr)) return {};
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.pixels.data(), 0, nullptr))
        return {};
    bytes.resize(size);
    return bytes;
}
