#pragma once

#include <string>
#include <string_view>

namespace vf::platform {

// What one share hands over: a title, a text and, when there is one, a picture file.
struct ShareRequest {
    std::string title;
    std::string text;
    std::string picturePath;           // absolute path of a PNG; empty for a text share
    std::string mimeType = "image/*";  // what the share declares, with or without a picture
};

// The system's sheet for sharing with other applications. Main thread only; Share() returns at
// once and the sheet lives on its own.
class IShareSheet {
public:
    virtual ~IShareSheet() = default;
    // False when the system took nothing of the request.
    virtual bool Share(const ShareRequest& request) = 0;
};

// A "file://" address of an absolute path: every byte but letters, digits, "-._~" and "/" is
// written as %XX, so spaces and UTF-8 names survive.
std::string FileUrl(std::string_view absolutePath);

}  // namespace vf::platform
