#include "platform/sdl/SdlText.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Noto Color Emoji holds bitmaps of one size only.
constexpr int EmojiStrike = 109;

std::filesystem::path FindFile(const std::vector<std::filesystem::path>& folders, const std::string& name) {
    std::error_code ec;
    for (auto& folder : folders) {
        if (!std::filesystem::is_directory(folder, ec)) continue;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (ec) break;
            if (it->path().filename() == name) return it->path();
        }
    }
    return {};
}

Picture FromSurface(SDL_Surface* surface) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    Picture picture(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
        auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch);
        std::copy(row, row + rgba->w, picture.pixels.begin() + static_cast<long>(y) * rgba->w);
    }
    SDL_FreeSurface(rgba);
    return picture;
}

}  // namespace

FontFiles FontFiles::Find(std::string& error) {
    std::vector<std::filesystem::path> folders;
    if (const char* dir = std::getenv("QUORLIN_FONT_DIR"); dir && *dir) folders.emplace_back(dir);
    if (const char* home = std::getenv("HOME"))
        folders.push_back(std::filesystem::path(home) / ".local/share/fonts");
    folders.insert(folders.end(), {"/usr/local/share/fonts", "/usr/share/fonts"});
    FontFiles files{FindFile(folders, "DejaVuSans.ttf"), FindFile(folders, "DejaVuSans-Bold.ttf"),
                    FindFile(folders, "NotoColorEmoji.ttf")};
    std::vector<std::string> missing;
    if (files.regular.empty()) missing.push_back("DejaVuSans.ttf (fonts-dejavu-core)");
    if (files.bold.empty()) missing.push_back("DejaVuSans-Bold.ttf (fonts-dejavu-core)");
    if (files.emoji.empty()) missing.push_back("NotoColorEmoji.ttf (fonts-noto-color-emoji)");
    error.clear();
    for (auto& m : missing) error += (error.empty() ? "" : ", ") + m;
    if (!error.empty())
        error = "missing font " + error + "; install it or point QUORLIN_FONT_DIR at a folder holding it";
    return files;
}

SdlTextRenderer::SdlTextRenderer(FontFiles f) : files(std::move(f)) {}

SdlTextRenderer::~SdlTextRenderer() {
    for (auto& [key, font] : fonts) TTF_CloseFont(font);
}

TTF_Font* SdlTextRenderer::Font(FontStyle style, int pointSize) {
    auto key = std::make_pair(style, pointSize);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    const auto& path = style == FontStyle::Emoji  ? files.emoji
                       : style == FontStyle::Bold ? files.bold
                                                  : files.regular;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pointSize);
    fonts.emplace(key, font);
    return font;
}

std::shared_ptr<const Picture> SdlTextRenderer::Render(const std::string& text, int pixelHeight,
                                                       FontStyle style) {
    pixelHeight = std::max(1, pixelHeight);
    // Words: the font at a size whose line height is the wanted height. Emoji: the one strike, shrunk.
    int pointSize = style == FontStyle::Emoji ? EmojiStrike : std::max(1, pixelHeight * 100 / 117);
    TTF_Font* font = Font(style, pointSize);
    SDL_Surface* surface =
        font ? TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
    if (!surface) return std::make_shared<Picture>(std::max(1, pixelHeight / 2), pixelHeight);
    Picture picture = FromSurface(surface);
    SDL_FreeSurface(surface);
    if (style == FontStyle::Emoji && picture.height != pixelHeight)
        picture = picture.Downscaled(std::max(1, picture.width * pixelHeight / picture.height), pixelHeight);
    return std::make_shared<Picture>(std::move(picture));
}
