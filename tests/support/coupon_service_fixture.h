/*
 * Runs the real coupon server inside the test process, over HTTPS on the loopback address, so that
 * client code can be tested against it. Construction goes in a fixed order: certificate, database,
 * bind, then a serving thread. The first step that fails leaves a message and stops the rest. The
 * fixture turns that message into a test failure in SetUp(), and passes on the addresses and a
 * short way to add coupons.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "coupon_server.h"
#include "coupon_store.h"
#include "support/temp_folder.h"

namespace vf::test {

// A self-signed certificate for 127.0.0.1, made with the openssl tool in `folder`.
inline bool MakeLocalCertificate(const TempFolder& folder, std::string& cert, std::string& key) {
    cert = folder.File("cert.pem");
    key = folder.File("key.pem");
    const std::string command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj "
        "/CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
        key + "' -out '" + cert + "' >/dev/null 2>&1";
    // The tool's output is dropped, so a missing tool and a failed run both show only as false.
    return std::system(command.c_str()) == 0;
}

// The repo's coupon service on 127.0.0.1 at a free port, with a fresh database and a certificate
// made for the test, serving on its own thread while the object lives. Check ok() after making it.
class LocalCouponService {
public:
    static constexpr const char* kApiKey = "0123456789abcdef";

    // Declared first because `database` is built from it. Members are destroyed in reverse order,
    // so the folder is removed after the server is gone.
    TempFolder folder;
    std::string certFile, keyFile;
    std::string database = folder.File("coupons.db");

    LocalCouponService() {
        if (!MakeLocalCertificate(folder, certFile, keyFile)) {
            error_ = "the openssl tool is needed";
            return;
        }
        // The database file is made before the server is started on it.
        coupons::CouponStore store;
        if (!store.Create(database)) {
            error_ = store.lastError();
            return;
        }
        coupons::ServerSettings s;
        s.database = database;
        s.certificateFile = certFile;
        s.keyFile = keyFile;
        s.apiKey = kApiKey;
        s.host = "127.0.0.1";
        // Port 0 lets the system pick a free port, which port() reports after Bind().
        s.port = 0;
        server_ = std::make_unique<coupons::CouponServer>(s);
        if (!server_->Bind()) {
            error_ = server_->lastError();
            return;
        }
        // Run() holds this thread while it serves. The wait below keeps the constructor from
        // returning before the server is running, so a test's first request finds it up.
        serving_ = std::thread([this] { server_->Run(); });
        while (!server_->running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalCouponService() {
        // Stop() comes before join(), which waits for Run() to return. Both are guarded because a
        // failed constructor leaves no server or no thread.
        if (server_) server_->Stop();
        if (serving_.joinable()) serving_.join();
    }

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // Needs ok(): when the certificate or the database failed there is no server to ask.
    int port() const { return server_->port(); }

    // A coupon of `items` (item code and count); false with a message when it cannot be added.
    ::testing::AssertionResult Add(const std::string& code, std::vector<coupons::CouponItem> items,
                                   int uses = 10, std::optional<std::int64_t> expires = {}) {
        coupons::CouponStore store;
        // `uses` fills two fields, so a new coupon starts with equal counts, 10 and 10 by default.
        coupons::Coupon c{code, std::move(items), uses, uses, expires};
        if (!store.Open(database) || !store.Add(c)) return ::testing::AssertionFailure() << store.lastError();
        return ::testing::AssertionSuccess();
    }

    std::string BaseUrl() const { return "https://127.0.0.1:" + std::to_string(port()); }
    std::string UseCouponUrl() const { return BaseUrl() + "/api/UseCoupon.php"; }

private:
    std::unique_ptr<coupons::CouponServer> server_;
    std::thread serving_;
    std::string error_;
};

// A test with the coupon service running.
class CouponServiceFixture : public ::testing::Test {
protected:
    static constexpr const char* kApiKey = LocalCouponService::kApiKey;

    LocalCouponService service;
    // These references bind to members of `service`, so they must stay declared after it.
    const std::string& certFile = service.certFile;
    const std::string& keyFile = service.keyFile;
    const std::string& database = service.database;

    // A fatal failure here keeps the test body from running without a server.
    void SetUp() override { ASSERT_TRUE(service.ok()) << service.error(); }

    void AddCoupon(const std::string& code, int gold, int uses = 10,
                   std::optional<std::int64_t> expires = {}) {
        ASSERT_TRUE(service.Add(code, {{"GOLD", gold}}, uses, expires));
    }
    int port() const { return service.port(); }
    std::string BaseUrl() const { return service.BaseUrl(); }
    std::string UseCouponUrl() const { return service.UseCouponUrl(); }
};

}  // namespace vf::test
