#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vf::platform {

// One query parameter, unescaped; the client escapes the value as a URL query value.
struct HttpQueryParam {
    std::string name;
    std::string value;
};

// What a finished request gives. `error` is empty exactly when the request succeeded: a reply
// with a 2xx status whose body fits the client's cap.
struct HttpReply {
    long status = 0;    // the reply's HTTP status; 0 when no reply came
    std::string body;   // the reply text (empty on an error)
    std::string error;  // why there is no usable reply; never holds the address or its query
};

// A running GET request. Owned by whoever started it: destroying it before it is done aborts the
// transfer and frees it, and its reply is never delivered. Main thread only; done() may be polled
// once per frame.
class IHttpRequest {
public:
    virtual ~IHttpRequest() = default;
    virtual bool done() const = 0;
    // Valid once done().
    virtual const HttpReply& reply() const = 0;
};

// An HTTP client for GET requests with a text reply. Only https addresses are fetched; the peer's
// certificate and host name are always verified. Requests run off the main thread.
class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    // Starts a GET of `url` followed by `query` ("?" before the first, "&" between, each value
    // escaped). Never empty: a request that cannot start is done at once with its error.
    virtual std::unique_ptr<IHttpRequest> Get(std::string_view url,
                                              const std::vector<HttpQueryParam>& query) = 0;
};

// True for an address of the form "https://host[...]" (scheme in any case, a host present).
bool IsHttpsAddress(std::string_view url);

// A request that is done from the start, with `error` as its outcome.
std::unique_ptr<IHttpRequest> FailedHttpRequest(std::string error);

}  // namespace vf::platform
