#pragma once
#include <curl/curl.h>

#include <string>

// The functions of libcurl the game uses. The library is opened when the game first goes online
// (a request, or an address to check): an offline game never maps it and the TLS, Kerberos and
// LDAP libraries below it, some megabytes.
struct CurlLibrary {
    static constexpr const char* soname = "libcurl.so.4";

    // The library of that name, opened, looked up and set up (curl_global_init) once per process;
    // nullptr, and why in error, when it is missing or unusable.
    static const CurlLibrary* Open(const std::string& soname, std::string& error);

    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_add_handle) multiAdd = nullptr;
    decltype(&curl_multi_remove_handle) multiRemove = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_cleanup) urlCleanup = nullptr;
    decltype(&curl_url_set) urlSet = nullptr;
    decltype(&curl_url_get) urlGet = nullptr;
    decltype(&curl_free) freeText = nullptr;
};
