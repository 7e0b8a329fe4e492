#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Picture.h"

struct _TTF_Font;

// The fonts the game draws its texts with, found among the system's font folders.
struct FontFiles {
    std::filesystem::path regular, bold, emoji;
    // Looks in QUORLIN_FONT_DIR (when set) and the usual font folders; the error names what is missing.
    static FontFiles Find(std::string& error);
};

// Renders text with SDL2_ttf: DejaVu Sans for words, Noto Color Emoji for pictures.
class SdlTextRenderer : public TextRenderer {
public:
    explicit SdlTextRenderer(FontFiles files);
    ~SdlTextRenderer() override;
    std::shared_ptr<const Picture> Render(const std::string& text, int pixelHeight, FontStyle style) override;

private:
    _TTF_Font* Font(FontStyle style, int pointSize);
    FontFiles files;
    std::map<std::pair<FontStyle, int>, _TTF_Font*> fonts;
};
