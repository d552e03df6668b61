/*
 * Passes a share request to the page's Module.sharePicture as four UTF-8 strings and returns
 * whether its answer was truthy; without that hook the share returns false.
 */
#include "platform/share_sheet_web.h"

#include <emscripten.h>

namespace vf::platform {

bool WebShareSheet::Share(const ShareRequest& request) {
    // clang-format off
    const int taken = EM_ASM_INT({
        if (!Module.sharePicture) return 0;
        return Module.sharePicture(UTF8ToString($0), UTF8ToString($1), UTF8ToString($2), UTF8ToString($3))
            ? 1 : 0;
    }, request.title.c_str(), request.text.c_str(), request.picturePath.c_str(), request.mimeType.c_str());
    // clang-format on
    return taken != 0;
}

}  // namespace vf::platform
