#pragma once

#include "platform/share_sheet.h"

namespace vf::platform {

// The share sheet of the web build: the browser's own share sheet (the Web Share API) with the
// picture as a file where the browser can share files; where it cannot, the picture is offered as
// a download and the text goes to the clipboard. The page (Module.sharePicture) does the browser's
// part; Share returns at once.
class WebShareSheet final : public IShareSheet {
public:
    bool Share(const ShareRequest& request) override;
};

}  // namespace vf::platform
