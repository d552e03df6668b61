/*
 * Checks that an address is https with a host, and makes requests that are finished from birth, so
 * that a client can report a failed start through the same interface as a real transfer.
 */
#include "platform/http_client.h"

#include <cctype>
#include <utility>

namespace vf::platform {

namespace {

class DoneRequest final : public IHttpRequest {
public:
    explicit DoneRequest(std::string error) { reply_.error = std::move(error); }
    bool done() const override { return true; }
    const HttpReply& reply() const override { return reply_; }

private:
    HttpReply reply_;
};

}  // namespace

bool IsHttpsAddress(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size()) return false;
    for (size_t i = 0; i < kScheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    }
    const char first = url[kScheme.size()];
    return first != '/' && first != '?' && first != '#' && first != ':';
}

std::unique_ptr<IHttpRequest> FailedHttpRequest(std::string error) {
    return std::make_unique<DoneRequest>(std::move(error));
}

}  // namespace vf::platform
