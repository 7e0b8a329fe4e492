/*
 * Opens libcurl by name at run time and keeps one outcome per name for the life of the process.
 * Open looks in its map first and calls Load just for a name it has not met, so a failure is
 * remembered like a success and not tried again. The map is shared without a lock, so calls must
 * not overlap.
 */
#include "platform/services/CurlLibrary.h"

#include <map>
#include <memory>

#include "platform/engine/SharedLibrary.h"

namespace {

struct Opened {
    std::unique_ptr<CurlLibrary> functions;  // none when the library is not usable
    std::string error;
};

Opened Load(const std::string& soname) {
    auto f = std::make_unique<CurlLibrary>();
    SharedLibrary library(soname);
    library.Find(f->easyInit, "curl_easy_init");
    library.Find(f->easyCleanup, "curl_easy_cleanup");
    library.Find(f->easySetopt, "curl_easy_setopt");
    library.Find(f->easyGetinfo, "curl_easy_getinfo");
    library.Find(f->easyStrerror, "curl_easy_strerror");
    library.Find(f->multiInit, "curl_multi_init");
    library.Find(f->multiCleanup, "curl_multi_cleanup");
    library.Find(f->multiAdd, "curl_multi_add_handle");
    library.Find(f->multiRemove, "curl_multi_remove_handle");
    library.Find(f->multiPerform, "curl_multi_perform");
    library.Find(f->multiInfoRead, "curl_multi_info_read");
    library.Find(f->slistAppend, "curl_slist_append");
    library.Find(f->slistFreeAll, "curl_slist_free_all");
    library.Find(f->url, "curl_url");
    library.Find(f->urlCleanup, "curl_url_cleanup");
    library.Find(f->urlSet, "curl_url_set");
    library.Find(f->urlGet, "curl_url_get");
    library.Find(f->freeText, "curl_free");
    decltype(&curl_global_init) globalInit = nullptr;
    library.Find(globalInit, "curl_global_init");
    // Must come before the call through globalInit, which starts out null.
    if (!library.ok()) return {nullptr, library.why()};
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return {nullptr, soname + " could not be set up"};
    return {std::move(f), ""};
}

}  // namespace

const CurlLibrary* CurlLibrary::Open(const std::string& soname, std::string& error) {
    // Never destroyed: a client kept in a static closes its transfers with it at exit.
    static auto& opened = *new std::map<std::string, Opened>;
    auto it = opened.find(soname);
    if (it == opened.end()) it = opened.emplace(soname, Load(soname)).first;
    // Written on success too, which clears a text left by an earlier call.
    error = it->second.error;
    // Entries are never erased or replaced, so the pointer stays good until the process ends.
    return it->second.functions.get();
}
