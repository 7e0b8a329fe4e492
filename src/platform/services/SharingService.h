#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Picture.h"

// Passing the game on to friends: a subject and a download link, optionally with a picture.
class SharingService {
public:
    struct Share {
        std::string subject{};
        std::string link{};
        std::optional<Picture> picture{};
    };
    struct Outcome {
        std::filesystem::path picture{};  // where the picture went; empty when none was kept
        bool textCopied = false;          // the subject and link are ready to paste
        bool withPicture = false;         // a picture was asked for
    };
    virtual ~SharingService() = default;
    virtual Outcome Hand(const Share& share) = 0;
};

// The desktop's way: the picture as a PNG file of its own in the player's pictures folder, the
// subject and link on the clipboard.
class DesktopSharingService : public SharingService {
public:
    struct Options {
        std::filesystem::path picturesFolder{};
        std::function<bool(const std::string&)> copyText{};  // none: nothing is copied
    };
    explicit DesktopSharingService(Options options) : options(std::move(options)) {}
    Outcome Hand(const Share& share) override;

    // The desktop's pictures folder: XDG_PICTURES_DIR of the user's folders file, else ~/Pictures.
    static std::filesystem::path PicturesFolder();

private:
    Options options;
};
