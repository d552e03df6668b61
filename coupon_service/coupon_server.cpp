/*
 * Redeems coupons over HTTPS and answers in JSON. Bind checks the database, key and certificate,
 * registers the handlers and takes the port; Run then serves until Stop is called from another
 * thread. The handlers turn a request into plain pointers, null for what is absent, and leave the
 * decisions to AnswerUseCoupon, CorsHeaders and AnswerPreflight, which know nothing of the HTTP
 * library.
 */
#include "coupon_server.h"

#include <httplib.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

#include "coupon_store.h"

namespace vf::coupons {

namespace {

constexpr std::size_t kMaxCodeBytes = 256;
constexpr std::size_t kMaxIdBytes = 256;

Reply Refusal(int status, const std::string& message) {
    return {status, nlohmann::json{{"result", 0}, {"error_msg", message}}.dump()};
}

std::string Message(Redemption r) {
    switch (r) {
        case Redemption::UnknownCode:
            return "This coupon code does not exist.";
        case Redemption::Expired:
            return "This coupon has expired.";
        case Redemption::UsedUp:
            return "This coupon has been used up.";
        case Redemption::AlreadyRedeemed:
            return "You have already used this coupon.";
        case Redemption::Granted:
        case Redemption::StoreError:
            break;
    }
    return "The coupon service is not available. Please try again later.";
}

// Compares in a time that does not depend on where the texts differ.
bool SameKey(const std::string& given, const std::string& expected) {
    // The sizes must match first, because CRYPTO_memcmp reads the same number of bytes from both.
    // An empty expected key matches nothing.
    return !expected.empty() && given.size() == expected.size() &&
           CRYPTO_memcmp(given.data(), expected.data(), given.size()) == 0;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace

// The key is checked before all else, so a caller without it learns nothing about coupons. A
// coupon that is refused for its own sake still gets status 200, with result 0 in the body.
Reply AnswerUseCoupon(const ServerSettings& settings, const std::string* key, const std::string* coupon,
                      const std::string* id, std::int64_t now) {
    if (!key || !SameKey(*key, settings.apiKey))
        return Refusal(403, "This game is not allowed to use coupons.");
    // The limits count bytes, not characters, and exactly 256 still passes.
    if (!coupon || !id || id->empty() || coupon->size() > kMaxCodeBytes || id->size() > kMaxIdBytes)
        return Refusal(400, "The request is missing its coupon code or player.");
    // Each request opens its own store, so handlers running at the same time share no store
    // object.
    CouponStore store;
    if (!store.Open(settings.database)) return Refusal(503, Message(Redemption::StoreError));
    std::vector<CouponItem> items;
    const Redemption r = store.Redeem(*coupon, *id, now, items);
    // Has to come before the general refusal below, which would report a failing store with status
    // 200.
    if (r == Redemption::StoreError) return Refusal(503, Message(r));
    if (r != Redemption::Granted) return Refusal(200, Message(r));
    nlohmann::json granted = nlohmann::json::array();
    // Counts are sent as text: 2 becomes "2".
    for (const CouponItem& item : items)
        granted.push_back({{"item_code", item.code}, {"item_count", std::to_string(item.count)}});
    return {200, nlohmann::json{{"result", 1}, {"items", std::move(granted)}}.dump()};
}

Headers CorsHeaders(const ServerSettings& settings, const std::string* origin) {
    // The reply differs by origin, so Vary is sent even to origins that are refused; a cache could
    // otherwise hand one page's reply to another.
    Headers headers = {{"Vary", "Origin"}};
    const auto& allowed = settings.allowedOrigins;
    if (origin && !origin->empty() && std::find(allowed.begin(), allowed.end(), *origin) != allowed.end())
        headers.emplace_back("Access-Control-Allow-Origin", *origin);
    return headers;
}

int AnswerPreflight(const ServerSettings& settings, const std::string* origin, Headers& headers) {
    headers = CorsHeaders(settings, origin);
    // Vary alone makes one header, and an allowed origin adds the second. A further header in
    // CorsHeaders would break this test.
    if (headers.size() < 2) return 403;
    headers.emplace_back("Access-Control-Allow-Methods", "GET");
    headers.emplace_back("Access-Control-Max-Age", "600");
    return 204;
}

CouponServer::CouponServer(ServerSettings settings) : settings_(std::move(settings)) {}

CouponServer::~CouponServer() = default;

bool CouponServer::Bind() {
    CouponStore store;
    // A trial opening, so that a bad database stops the start instead of failing each request with
    // 503.
    if (!store.Open(settings_.database)) {
        error_ = store.lastError();
        return false;
    }
    if (settings_.apiKey.empty()) {
        error_ = "an API key is needed";
        return false;
    }
    server_ =
        std::make_unique<httplib::SSLServer>(settings_.certificateFile.c_str(), settings_.keyFile.c_str());
    if (!server_->is_valid()) {
        error_ =
            "cannot use the certificate " + settings_.certificateFile + " with the key " + settings_.keyFile;
        return false;
    }
    // The pointer leads into the request, so it holds only while the handler runs.
    auto origin = [](const httplib::Request& req) -> const std::string* {
        const auto it = req.headers.find("Origin");
        return it == req.headers.end() ? nullptr : &it->second;
    };
    server_->Options("/api/UseCoupon.php",
                     [this, origin](const httplib::Request& req, httplib::Response& res) {
                         Headers headers;
                         res.status = AnswerPreflight(settings_, origin(req), headers);
                         for (const auto& [name, value] : headers) res.set_header(name, value);
                     });
    server_->Get("/api/UseCoupon.php", [this, origin](const httplib::Request& req, httplib::Response& res) {
        // Set before the outcome is known, so an allowed page can read refusals too.
        for (const auto& [name, value] : CorsHeaders(settings_, origin(req))) res.set_header(name, value);
        auto param = [&req](const char* name) -> const std::string* {
            const auto it = req.params.find(name);
            return it == req.params.end() ? nullptr : &it->second;
        };
        const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
        const Reply reply = AnswerUseCoupon(settings_, param("key"), param("coupon"), param("id"), now);
        res.status = reply.status;
        res.set_content(reply.body, "application/json; charset=utf-8");
    });
    server_->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        // path leaves out the query, so the key, coupon and player id stay out of the log.
        if (log)
            log(Timestamp() + " " + req.remote_addr + " " + req.method + " " + req.path + " " +
                std::to_string(res.status));
    });
    // Port 0 lets the system choose, and port_ then holds the port it gave.
    if (settings_.port == 0) {
        port_ = server_->bind_to_any_port(settings_.host.c_str());
    } else if (server_->bind_to_port(settings_.host.c_str(), settings_.port)) {
        port_ = settings_.port;
    }
    if (port_ <= 0) {
        error_ = "cannot listen on " + settings_.host + ":" + std::to_string(settings_.port);
        return false;
    }
    return true;
}

// Blocks the calling thread while serving, and does nothing before Bind has made the server.
void CouponServer::Run() {
    if (server_) server_->listen_after_bind();
}

bool CouponServer::running() const {
    return server_ && server_->is_running();
}

void CouponServer::Stop() {
    if (server_) server_->stop();
}

}  // namespace vf::coupons
