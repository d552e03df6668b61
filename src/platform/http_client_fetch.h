#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/http_client.h"

namespace vf::platform {

// The web build's HTTP client over the browser's fetch (emscripten's Fetch API). https only; the
// browser verifies the peer. A reply above the cap or without a 2xx status is an error, worded as the
// desktop's client words it. Requests run in the browser; their outcome is seen through done() on
// the main thread. Destroying a request before it is done aborts it.
class FetchHttpClient final : public IHttpClient {
public:
    explicit FetchHttpClient(std::size_t maxReplyBytes = std::size_t{64} * 1024)
        : maxReplyBytes_(maxReplyBytes) {}

    std::unique_ptr<IHttpRequest> Get(std::string_view url,
                                      const std::vector<HttpQueryParam>& query) override;

private:
    std::size_t maxReplyBytes_;
};

}  // namespace vf::platform
