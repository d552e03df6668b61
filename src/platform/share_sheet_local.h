#pragma once

#include <string>

#include "platform/share_sheet.h"

namespace vf::platform {

// The desktop's share sheet: the title and text go to the clipboard, to be pasted wherever the
// player shares, and the picture opens in the desktop's picture viewer (through its handler of
// file addresses), from which it can be sent on. Needs SDL's video subsystem for the clipboard.
class LocalShareSheet final : public IShareSheet {
public:
    bool Share(const ShareRequest& request) override;
};

// The clipboard text of a share: the text, after the title and a line break when there is one.
std::string ShareClipboardText(const ShareRequest& request);

}  // namespace vf::platform
