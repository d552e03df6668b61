#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/http_client.h"

namespace vf::platform {

struct CurlHttpSettings {
    // A file of extra trusted certificates (PEM), added to the system's store; empty: none.
    std::string extraCaFile;
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 15000;
    std::size_t maxReplyBytes = std::size_t{64} * 1024;
};

// The desktop's HTTP client over libcurl, which the first request opens (see CurlLibrary). One
// worker thread, started then, runs every transfer; a request's outcome becomes visible to its
// owner through done(). https only, the peer and host verified, redirects not followed, a reply
// above the cap is an error. Destroying the client aborts the requests still running (they read
// as done with an error).
class CurlHttpClient final : public IHttpClient {
public:
    explicit CurlHttpClient(CurlHttpSettings settings = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::unique_ptr<IHttpRequest> Get(std::string_view url,
                                      const std::vector<HttpQueryParam>& query) override;

    // Transfers the worker holds (running or waiting to be freed), for tests that check nothing
    // is left behind.
    std::size_t activeTransfers() const;

    struct Worker;

private:
    std::shared_ptr<Worker> worker_;
};

}  // namespace vf::platform
