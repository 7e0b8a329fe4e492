#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Picture.h"
#include "utils/GameContext.h"

// The house ads for the maker's other games: the entries of the version record's cross-promotion
// list for this build's store, one of them chosen at start, its picture downloaded once into the
// cache and shown by the map's "InnerAd" row, which opens the entry's link when tapped.
class CrossAdsAssistant : public Component {
public:
    struct CrossAds {
        std::string title;   // for people; never a file name
        std::string imgUrl;  // the picture, http(s)
        std::string link;    // opened on a tap, http(s)
    };

    static constexpr std::size_t maxPictureBytes = 1024 * 1024;
    static constexpr int maxPictureSide = 2048;

    static CrossAdsAssistant* main;

    explicit CrossAdsAssistant(const GameContext& game) : game(game) {}

    std::vector<CrossAds> crossAds;
    int cross_rotation = -1;  // the entry on show; -1 before the first pick

    // Adds the entries of the list text for this build's store ("Google", "Apple", "Amazon", else
    // "OneLink"). Entries without a title, a picture or a web link are left out; anything else
    // that is not a list of entries adds nothing.
    void GenerateCrossAds(const std::string& lowdata);
    // Picks an entry (at random, or the one after the last) and loads its picture.
    Routine LoadCrossAds(bool random);
    // The picture of imgUrl from the cache, else downloaded (with the gateway's time-out, capped in
    // bytes and in pixels) and kept in the cache; shown once it is there.
    Routine UpdateCrossAdsImg(std::string title, std::string imgUrl);

    bool IsLoaded() const { return isLoaded; }
    // The picture on show; none until one has loaded.
    const SpritePtr& CrossAdsImage() const { return crossAdsImage; }
    // The link of the entry on show; empty before the first pick.
    std::string GetLink() const;
    // Opens the link of the entry on show in the browser.
    void ConnectInnerAd();

    // Where the picture of an address is kept: a name made from a hash of the address alone.
    static std::filesystem::path CachePath(const std::string& imgUrl);

protected:
    void Awake() override { main = this; }
    void OnDestroy() override {
        if (main == this) main = nullptr;
    }

private:
    const GameContext& game;  // the pages, whose name the tap's report carries
    bool isLoaded = false;
    SpritePtr crossAdsImage;
};
