#pragma once

#include <curl/curl.h>

#include <string>

namespace vf::platform {

// libcurl's functions, reached through the library opened the first time one is needed instead of
// linked at start. Linked, the library and all it needs (two TLS stacks, Kerberos, LDAP, SSH, ...)
// are loaded by every run, about 4 MB of memory for a client that only a coupon request uses.
struct CurlLibrary {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_easy_escape) easy_escape = nullptr;
    decltype(&curl_free) free = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;

    // The library's functions, opened and initialised once (curl_global_init) on the first call
    // from any thread; null when the library or one of its functions cannot be found, with the
    // reason in `error` (the same on every call).
    static const CurlLibrary* Get(std::string* error = nullptr);
};

}  // namespace vf::platform
