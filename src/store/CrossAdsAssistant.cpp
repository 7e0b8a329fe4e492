/*
 * Picks one entry from a JSON list of house ads and gets its picture ready to show.
 * GenerateCrossAds fills crossAds, LoadCrossAds moves cross_rotation to an entry, and
 * UpdateCrossAdsImg takes the picture from the disk cache or the network. The list has to be
 * filled before a pick, since an empty one ends LoadCrossAds at once. GetLink reads the same
 * cross_rotation, so a tap opens the link of the entry picked last.
 */
#include "store/CrossAdsAssistant.h"

#include <sodium.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/engine/Engine.h"
#include "platform/engine/OwnFiles.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/services/Http.h"
#include "platform/services/PictureFiles.h"
#include "screens/UIAssistant.h"
#include "services/ServiceAssistant.h"
#include "services/TrackingAssistant.h"
#include "store/StoreAssistant.h"
#include "utils/ProjectParameters.h"

using nlohmann::json;

CrossAdsAssistant* CrossAdsAssistant::main = nullptr;

namespace {
// The comma expression runs the registration during static initialization; the reset handler then
// clears the pointer so that it does not outlive the component.
const bool registered = (Engine::OnReset([] { CrossAdsAssistant::main = nullptr; }), true);

// The list of the store this game was built for.
const char* ListMember() {
    const std::string store = StoreAssistant::main ? StoreAssistant::main->CurrentStore() : "";
    if (store == "Google Play") return "Google";
    if (store == "Apple App Store") return "Apple";
    if (store == "Amazon Appstore") return "Amazon";
    return "OneLink";
}

bool WebAddress(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

// A cached picture is at most the size a download may reach; anything else there is fetched anew.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    return OwnFiles::ReadCapped(path, CrossAdsAssistant::maxPictureBytes).bytes;
}

// Beside its final name, then renamed: a cut-off write never leaves half a picture in the cache.
void WriteCache(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    // Failures are ignored here: without a cached copy the next load downloads the picture again.
    OwnFiles::Replace(path, bytes, {.durable = false});
}
}  // namespace

std::filesystem::path CrossAdsAssistant::CachePath(const std::string& imgUrl) {
    // Sixteen hash bytes become 32 hex digits plus the closing zero, hence the 33-character
    // buffer. The characters of the address never reach the path.
    unsigned char hash[16];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(imgUrl.data()),
                       imgUrl.size(), nullptr, 0);
    char hex[sizeof hash * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
    return Application::temporaryCachePath() / "crossads" / (std::string(hex) + ".img");
}

void CrossAdsAssistant::GenerateCrossAds(const std::string& lowdata) {
    // With exceptions off, broken JSON gives a discarded value, which is not an object and ends
    // here.
    json lists = json::parse(lowdata, nullptr, false);
    if (!lists.is_object()) return;
    auto list = lists.find(ListMember());
    if (list == lists.end() || !list->is_array()) return;
    for (const json& entry : *list) {
        if (!entry.is_object()) continue;
        auto text = [&entry](const char* name) {
            auto member = entry.find(name);
            return member != entry.end() && member->is_string() ? member->get<std::string>() : std::string();
        };
        CrossAds ad{.title = text("title"), .imgUrl = text("img"), .link = text("id")};
        // A row that could show nothing, or open nothing, is no row at all.
        if (ad.title.empty() || !WebAddress(ad.imgUrl) || !WebAddress(ad.link)) continue;
        crossAds.push_back(std::move(ad));
    }
}

Routine CrossAdsAssistant::LoadCrossAds(bool random) {
    if (crossAds.empty()) co_return;
    const int count = static_cast<int>(crossAds.size());
    // In turn with three entries: -1 goes to 0, then 1, 2 and back to 0.
    cross_rotation = random ? Random::Range(0, count) : (cross_rotation + 1) % count;
    const CrossAds& ad = crossAds[cross_rotation];
    // The strings are passed by value, so the coroutine keeps its own copies while it waits on the
    // network.
    co_await UpdateCrossAdsImg(ad.title, ad.imgUrl);
}

Routine CrossAdsAssistant::UpdateCrossAdsImg(std::string, std::string imgUrl) {
    const std::filesystem::path cache = CachePath(imgUrl);
    std::optional<Picture> decoded;
    if (auto bytes = ReadFile(cache)) {
        decoded = PictureFiles::Decode(*bytes, maxPictureSide, maxPictureSide);
        std::error_code ignored;
        if (!decoded) std::filesystem::remove(cache, ignored);  // damaged: fetched again below
    }
    if (!decoded && !imgUrl.empty()) {
        HttpRequest request{
            .url = imgUrl,
            .timeoutSeconds =
                ProjectParameters::main ? static_cast<float>(ProjectParameters::main->server_time_out) : 5.f,
            .maxBytes = maxPictureBytes,
        };
        std::optional<HttpResponse> response;
        // The callback writes into a local of this coroutine, so the frame has to live until the
        // answer is in.
        HttpRequestHandle pending =
            Http::client().Send(std::move(request), [&response](const HttpResponse& r) { response = r; });
        co_await WaitUntil([&response] { return response.has_value(); });
        if (response->ok()) decoded = PictureFiles::Decode(response->body, maxPictureSide, maxPictureSide);
        // Only bytes that decoded are kept, so an error page is not stored as a picture.
        if (decoded) WriteCache(cache, response->body);
    }
    // On failure the earlier picture and isLoaded stay as they were.
    if (!decoded) co_return;
    crossAdsImage = Sprite::Make("CrossAds", std::move(*decoded));
    isLoaded = true;
    Engine::RequestRedraw();
}

std::string CrossAdsAssistant::GetLink() const {
    return cross_rotation >= 0 && cross_rotation < static_cast<int>(crossAds.size())
               ? crossAds[cross_rotation].link
               : "";
}

void CrossAdsAssistant::ConnectInnerAd() {
    TrackingAssistant::EventLoggingButton(game.pages ? game.pages->CurrentPageLower() : "",
                                          "innerad");
    ServiceAssistant::OpenNativeWebView(GetLink());
}
