/*
 * Checks two text helpers for sharing a picture: the file URL made from its path and the text
 * meant for the clipboard.
 */
#include <gtest/gtest.h>

#include "platform/share_sheet_local.h"

namespace vf::platform {
namespace {

TEST(FileUrl, KeepsPathCharactersAndEscapesTheRest) {
    struct Case {
        const char* path;
        const char* url;
    };
    // Slashes stay, while a space, "#", "%" and "?" are escaped. Hangul is escaped byte by byte,
    // three UTF-8 bytes for each syllable.
    const Case cases[] = {
        {"/home/me/Pictures/vinefall/screenshot_202635947.png",
         "file:///home/me/Pictures/vinefall/screenshot_202635947.png"},
        {"/home/me/My Pictures/a#b%c?.png", "file:///home/me/My%20Pictures/a%23b%25c%3F.png"},
        {"/home/me/사진/x.png", "file:///home/me/%EC%82%AC%EC%A7%84/x.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(FileUrl(c.path), c.url) << c.path;
}

TEST(ShareClipboardText, TitleGoesAboveTheTextOnlyWhenThereIsOne) {
    EXPECT_EQ(ShareClipboardText({"", "I made it 12.500 m down", "/p.png"}), "I made it 12.500 m down");
    EXPECT_EQ(ShareClipboardText({"vinefall", "Deeper!", ""}), "vinefall\nDeeper!");
}

}  // namespace
}  // namespace vf::platform
