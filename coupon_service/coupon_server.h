#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace httplib {
class SSLServer;
}

namespace vf::coupons {

struct ServerSettings {
    std::string database;
    std::string certificateFile;  // PEM
    std::string keyFile;          // PEM
    std::string apiKey;           // the key the game sends; never logged
    std::string host = "0.0.0.0";
    int port = 8443;  // 0: any free port (see port())
    // Web pages (scheme, host and port, as browsers send them in "Origin") whose scripts may read
    // the replies; by default the game's page as served on this machine.
    std::vector<std::string> allowedOrigins = {"http://127.0.0.1:8080"};
};

// One reply of the service: an HTTP status and its JSON body.
struct Reply {
    int status = 200;
    std::string body;
};

// The coupon service's answer to one "/api/UseCoupon.php" request, given its three query values
// (absent ones empty) and the time. Opens its own connection to the database.
Reply AnswerUseCoupon(const ServerSettings& settings, const std::string* key, const std::string* coupon,
                      const std::string* id, std::int64_t now);

using Headers = std::vector<std::pair<std::string, std::string>>;

// The cross-origin headers of a reply to a request from `origin` (absent: not from a page). An
// allowed origin is named back, never "*", and no credentials are allowed; for any other origin the
// reply says only that it depends on the origin, so browsers keep its body from the page.
Headers CorsHeaders(const ServerSettings& settings, const std::string* origin);

// The answer to a browser's preflight (OPTIONS) for `origin`: 204 with the cross-origin headers for
// an allowed origin, else 403 without them.
int AnswerPreflight(const ServerSettings& settings, const std::string* origin, Headers& headers);

// Serves "/api/UseCoupon.php" over HTTPS, to pages of the allowed origins too. Each request is logged (time,
// client address, path and status) without its query, which holds the key.
class CouponServer {
public:
    explicit CouponServer(ServerSettings settings);
    ~CouponServer();

    // Checks the certificate, the key and the database and binds the port; false with lastError().
    bool Bind();
    // Serves until Stop(); call after Bind().
    void Run();
    void Stop();
    // True once Run() is serving.
    bool running() const;
    int port() const { return port_; }
    const std::string& lastError() const { return error_; }

    std::function<void(const std::string& line)> log;  // where the request lines go; none: nowhere

private:
    ServerSettings settings_;
    std::unique_ptr<httplib::SSLServer> server_;
    int port_ = 0;
    std::string error_;
};

}  // namespace vf::coupons
