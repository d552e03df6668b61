/*
 * Opens libcurl at run time and hands out a table of its functions. Get runs Load once for the
 * process; Load opens the library, has Find fill the pointers, then initialises libcurl. The
 * result stays in a static Loaded that later calls read, and the table is given out only when all
 * of these steps succeeded.
 */
#include "platform/http_library_curl.h"

#include <dlfcn.h>

#include <mutex>

namespace vf::platform {

namespace {

constexpr const char* kLibraryName = "libcurl.so.4";

struct Loaded {
    CurlLibrary functions;
    bool ok = false;
    std::string error;
};

template <class F>
bool Find(void* library, const char* name, F& out, std::string& error) {
    out = reinterpret_cast<F>(dlsym(library, name));
    // Keeps the first missing name: if curl_multi_wakeup and curl_multi_poll are both absent, the
    // text names curl_multi_wakeup, which is looked up earlier.
    if (out == nullptr && error.empty()) error = std::string(kLibraryName) + " has no " + name;
    return out != nullptr;
}

Loaded Load() {
    Loaded l;
    // Kept open for the rest of the process: its functions may run until the last request ends.
    void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        // dlerror may return null, which must not be added to a string.
        const char* reason = dlerror();
        l.error = std::string("cannot load ") + kLibraryName + (reason ? std::string(": ") + reason : "");
        return l;
    }
    CurlLibrary& f = l.functions;
    bool all = true;
    all &= Find(library, "curl_global_init", f.global_init, l.error);
    all &= Find(library, "curl_easy_init", f.easy_init, l.error);
    all &= Find(library, "curl_easy_setopt", f.easy_setopt, l.error);
    all &= Find(library, "curl_easy_getinfo", f.easy_getinfo, l.error);
    all &= Find(library, "curl_easy_cleanup", f.easy_cleanup, l.error);
    all &= Find(library, "curl_easy_strerror", f.easy_strerror, l.error);
    all &= Find(library, "curl_easy_escape", f.easy_escape, l.error);
    all &= Find(library, "curl_free", f.free, l.error);
    all &= Find(library, "curl_multi_init", f.multi_init, l.error);
    all &= Find(library, "curl_multi_cleanup", f.multi_cleanup, l.error);
    all &= Find(library, "curl_multi_wakeup", f.multi_wakeup, l.error);
    all &= Find(library, "curl_multi_add_handle", f.multi_add_handle, l.error);
    all &= Find(library, "curl_multi_remove_handle", f.multi_remove_handle, l.error);
    all &= Find(library, "curl_multi_perform", f.multi_perform, l.error);
    all &= Find(library, "curl_multi_info_read", f.multi_info_read, l.error);
    all &= Find(library, "curl_multi_poll", f.multi_poll, l.error);
    // Must come before the next call, as global_init may itself be one of the null pointers.
    if (!all) return l;
    if (f.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        l.error = std::string(kLibraryName) + " could not be initialised";
        return l;
    }
    l.ok = true;
    return l;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string* error) {
    static std::once_flag once;
    static Loaded loaded;
    // Threads that arrive during the load wait here until it has ended; a failed load is not tried
    // again.
    std::call_once(once, [] { loaded = Load(); });
    // Empty after a successful load, so an old text in the caller's string is cleared.
    if (error) *error = loaded.error;
    return loaded.ok ? &loaded.functions : nullptr;
}

}  // namespace vf::platform
