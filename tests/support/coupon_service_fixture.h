#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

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
    return std::system(command.c_str()) == 0;
}

// The repo's coupon service on 127.0.0.1 at a free port, with a fresh database and a certificate
// made for the test, serving on its own thread until the fixture ends.
class CouponServiceFixture : public ::testing::Test {
protected:
    static constexpr const char* kApiKey = "0123456789abcdef";

    TempFolder folder;
    std::string certFile, keyFile;
    std::string database = folder.File("coupons.db");
    std::unique_ptr<coupons::CouponServer> server;
    std::thread serving;

    void SetUp() override {
        ASSERT_TRUE(MakeLocalCertificate(folder, certFile, keyFile)) << "the openssl tool is needed";
        coupons::CouponStore store;
        ASSERT_TRUE(store.Create(database)) << store.lastError();
        coupons::ServerSettings s;
        s.database = database;
        s.certificateFile = certFile;
        s.keyFile = keyFile;
        s.apiKey = kApiKey;
        s.host = "127.0.0.1";
        s.port = 0;
        server = std::make_unique<coupons::CouponServer>(s);
        ASSERT_TRUE(server->Bind()) << server->lastError();
        serving = std::thread([this] { server->Run(); });
        while (!server->running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void TearDown() override {
        if (server) server->Stop();
        if (serving.joinable()) serving.join();
    }

    void AddCoupon(const std::string& code, int gold, int uses = 10,
                   std::optional<std::int64_t> expires = {}) {
        coupons::CouponStore store;
        ASSERT_TRUE(store.Open(database)) << store.lastError();
        coupons::Coupon c;
        c.code = code;
        c.gold = gold;
        c.maxUses = uses;
        c.expiresAt = expires;
        ASSERT_TRUE(store.Add(c)) << store.lastError();
    }

    std::string BaseUrl() const { return "https://127.0.0.1:" + std::to_string(server->port()); }
    std::string UseCouponUrl() const { return BaseUrl() + "/api/UseCoupon.php"; }
};

}  // namespace vf::test
