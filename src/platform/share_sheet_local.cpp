/*
 * Turns a share request into two independent desktop actions: its title and text go to the SDL
 * clipboard, and its picture is opened through a percent-encoded file address. Either one
 * succeeding makes the share count as taken, so a failed step is logged and the other still runs.
 * A request with no title, text or picture touches neither and returns false.
 */
#include "platform/share_sheet_local.h"

#include <SDL_clipboard.h>
#include <SDL_error.h>
#include <SDL_log.h>
#include <SDL_misc.h>

namespace vf::platform {

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

}  // namespace

std::string FileUrl(std::string_view absolutePath) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    url.reserve(url.size() + absolutePath.size());
    for (const char ch : absolutePath) {
        // Where char is signed, UTF-8 bytes above 0x7F would be negative and index outside kHex;
        // as unsigned, 0xC3 becomes %C3.
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            url += ch;
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 0xF];
        }
    }
    return url;
}

std::string ShareClipboardText(const ShareRequest& request) {
    if (request.title.empty()) return request.text;
    return request.title + "\n" + request.text;
}

bool LocalShareSheet::Share(const ShareRequest& request) {
    bool taken = false;
    const std::string clip = ShareClipboardText(request);
    if (!clip.empty()) {
        if (SDL_SetClipboardText(clip.c_str()) == 0) {
            taken = true;
        } else {
            SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "share: cannot set the clipboard: %s", SDL_GetError());
        }
    }
    if (!request.picturePath.empty()) {
        if (SDL_OpenURL(FileUrl(request.picturePath).c_str()) == 0) {
            taken = true;
        } else {
            SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "share: cannot open %s: %s",
                        request.picturePath.c_str(), SDL_GetError());
        }
    }
    return taken;
}

}  // namespace vf::platform
