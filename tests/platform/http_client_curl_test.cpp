/*
 * Runs CurlHttpClient against real TLS servers on the local machine. Get returns a request object
 * at once, the transfer goes on in the background, and the reply is read after done() turns true;
 * a non-empty error marks failure, and then the body is empty. The coupon service provides
 * ordinary replies, bare ports stand for servers that are closed or silent, and a second HTTPS
 * server gives oversized, redirected and failing replies. Other cases drop the request or destroy
 * the client during a transfer.
 */
#include "platform/http_client_curl.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <thread>

#include "support/coupon_service_fixture.h"
#include "support/local_port.h"

namespace vf::test {
namespace {

using platform::CurlHttpClient;
using platform::CurlHttpSettings;
using platform::HttpQueryParam;
using platform::IHttpRequest;

// Waits (up to a bound far above any real run) until the request is done.
bool WaitDone(const IHttpRequest& request) {
    // 4000 rounds of 5 ms make at least 20 s, more than the 15 s timeout mentioned below, so even
    // a request that times out is seen to end.
    for (int i = 0; i < 4000 && !request.done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return request.done();
}

class CurlHttpClientTest : public CouponServiceFixture {
protected:
    // The fixture's certificate is unknown to the system's store, so without this extra file each
    // https request to the local servers would fail.
    CurlHttpSettings Trusting() const {
        CurlHttpSettings s;
        s.extraCaFile = certFile;
        return s;
    }
    // The values are passed as typed; escaping them for the address is the client's work.
    std::vector<HttpQueryParam> Query(const std::string& code, const std::string& id = "player-1") const {
        return {{"key", kApiKey}, {"coupon", code}, {"id", id}};
    }
};

TEST_F(CurlHttpClientTest, ServiceReplyArrivesWithItsBody) {
    AddCoupon("WELCOME", 100);
    CurlHttpClient client(Trusting());
    const auto request = client.Get(UseCouponUrl(), Query("WELCOME"));
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->reply().error, "");
    EXPECT_EQ(request->reply().status, 200);
    // Compared as parsed JSON, so the order of keys and the spacing do not matter. The count is a
    // string in the service's format, not a number.
    EXPECT_EQ(nlohmann::json::parse(request->reply().body),
              nlohmann::json::parse(R"({"result":1,"items":[{"item_code":"GOLD","item_count":"100"}]})"));
}

// Each code is stored as it stands; only a code that reaches the service unchanged is granted.
struct TypedCode {
    // The label serves as the test's name, because the codes hold characters that a GoogleTest
    // name may not contain.
    const char* name;
    std::string code;
    // GoogleTest finds this function by argument lookup and prints the label instead of the raw
    // bytes of the parameter.
    friend void PrintTo(const TypedCode& c, std::ostream* os) { *os << c.name; }
};

class QueryEscapingTest : public CurlHttpClientTest, public ::testing::WithParamInterface<TypedCode> {};

TEST_P(QueryEscapingTest, CodeReachesTheServiceAsTyped) {
    AddCoupon(GetParam().code, 70);
    CurlHttpClient client(Trusting());
    const auto request = client.Get(UseCouponUrl(), Query(GetParam().code, "id with spaces & signs"));
    ASSERT_TRUE(WaitDone(*request));
    ASSERT_EQ(request->reply().error, "");
    // A reply without "result" counts as 0 and so fails as well.
    EXPECT_EQ(nlohmann::json::parse(request->reply().body).value("result", 0), 1) << request->reply().body;
}

// Each code breaks in its own way if it is not escaped: "&" would start another parameter, "#"
// would cut the query off, "+" may be read as a space and "%" as the start of an escape. The code
// with outer spaces shows that nothing is trimmed.
INSTANTIATE_TEST_SUITE_P(Codes, QueryEscapingTest,
                         ::testing::Values(TypedCode{"Ampersand", "A&B"}, TypedCode{"Spaces", "two words"},
                                           TypedCode{"Hangul", "쿠폰코드"},
                                           TypedCode{"ReservedSigns", "50%+off=yes#1?"},
                                           TypedCode{"OuterSpaces", " edge "}),
                         [](const ::testing::TestParamInfo<TypedCode>& c) {
                             return std::string(c.param.name);
                         });

TEST_F(CurlHttpClientTest, UntrustedCertificateIsAFailure) {
    AddCoupon("WELCOME", 100);
    CurlHttpClient client;  // the system's store only: the test's certificate is unknown to it
    const auto request = client.Get(UseCouponUrl(), Query("WELCOME"));
    ASSERT_TRUE(WaitDone(*request));
    // The connection fails in the TLS handshake, before any HTTP is spoken, so there is no status
    // to report.
    EXPECT_NE(request->reply().error, "");
    EXPECT_EQ(request->reply().body, "");
    EXPECT_EQ(request->reply().status, 0);
}

TEST_F(CurlHttpClientTest, ClosedPortIsAFailure) {
    int port = 0;
    {
        LocalPort closed;  // bound and closed again without listening
        // The number is kept past the block, while the port itself is released at its end, so the
        // request below finds nobody listening.
        port = closed.port();
    }
    CurlHttpClient client(Trusting());
    const auto request = client.Get("https://127.0.0.1:" + std::to_string(port) + "/api/UseCoupon.php", {});
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_NE(request->reply().error, "");
    EXPECT_EQ(request->reply().status, 0);
}

TEST_F(CurlHttpClientTest, ServerThatNeverAnswersEndsAtTheTotalTimeout) {
    LocalPort silent;
    // The system accepts connections on a listening port, but nobody answers the TLS handshake.
    // The request therefore gets past connecting and has to be ended by the total timeout.
    silent.Listen();
    CurlHttpSettings s = Trusting();
    s.totalTimeoutMs = 300;
    CurlHttpClient client(s);
    const auto request = client.Get("https://127.0.0.1:" + std::to_string(silent.port()) + "/x", {});
    ASSERT_TRUE(WaitDone(*request));
    // The first letter is left out so that both spellings, with a capital and without, match.
    EXPECT_NE(request->reply().error.find("imed out"), std::string::npos) << request->reply().error;
    EXPECT_EQ(request->reply().body, "");
}

TEST_F(CurlHttpClientTest, PlainHttpIsRefusedWithoutAConnection) {
    CurlHttpClient client(Trusting());
    const auto request =
        client.Get("http://127.0.0.1:" + std::to_string(port()) + "/api/UseCoupon.php", Query("WELCOME"));
    // No waiting here: the refusal must be complete when Get returns. The port is the coupon
    // service's own, so only the scheme can be the reason.
    ASSERT_TRUE(request->done());
    EXPECT_EQ(request->reply().error, "only https addresses are fetched");
    EXPECT_EQ(client.activeTransfers(), 0u);
}

TEST_F(CurlHttpClientTest, DroppedRequestIsAbortedAndFreed) {
    LocalPort silent;
    silent.Listen();
    CurlHttpClient client(Trusting());
    auto request = client.Get("https://127.0.0.1:" + std::to_string(silent.port()) + "/x", {});
    // Waits up to about 2 s for the transfer to start. Without this the request might be dropped
    // before it was running, and the count of 0 below would prove nothing.
    for (int i = 0; i < 400 && client.activeTransfers() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(client.activeTransfers(), 1u);
    // Letting go of the only pointer is what cancels the transfer. The cleanup happens in the
    // background, hence the second wait.
    request.reset();  // long before the 15 s timeout
    for (int i = 0; i < 400 && client.activeTransfers() != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(client.activeTransfers(), 0u);
}

TEST_F(CurlHttpClientTest, ClientGoneEndsItsRunningRequests) {
    LocalPort silent;
    silent.Listen();
    // Held by pointer so that the client can be destroyed while the request lives on.
    auto client = std::make_unique<CurlHttpClient>(Trusting());
    const auto request = client->Get("https://127.0.0.1:" + std::to_string(silent.port()) + "/x", {});
    client.reset();
    // Checked without waiting: by the time the destructor returns, each request must have ended
    // with an error, or its holder would wait for an answer that cannot come.
    ASSERT_TRUE(request->done());
    EXPECT_NE(request->reply().error, "");
}

// A second server with the test's certificate for replies the coupon service never gives.
class OddRepliesTest : public CurlHttpClientTest {
protected:
    static constexpr std::size_t kCap = 64 * 1024;
    std::unique_ptr<httplib::SSLServer> odd;
    std::thread oddServing;
    int oddPort = 0;

    void SetUp() override {
        CurlHttpClientTest::SetUp();
        // A fatal assertion in the base SetUp ends only that function, so it has to be asked about
        // here before the certificate files are used.
        if (HasFatalFailure()) return;
        odd = std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str());
        // The number in the path is the size of the body. This route announces the length in a
        // header, while the chunked one below does not, so there the client can notice an
        // oversized body only by counting what arrives.
        odd->Get("/sized/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
        });
        odd->Get("/chunked/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
            const std::size_t size = std::stoul(req.matches[1]);
            // The size is captured by value because the provider runs after this handler has
            // returned. It is called repeatedly with the number of bytes sent so far: 30000 bytes
            // go out as seven pieces of 4096 and a last one of 1328.
            res.set_chunked_content_provider(
                "text/plain", [size](std::size_t offset, httplib::DataSink& sink) {
                    if (offset >= size) {
                        sink.done();
                        return true;
                    }
                    const std::string piece(std::min<std::size_t>(4096, size - offset), 'y');
                    return sink.write(piece.data(), piece.size());
                });
        });
        // The target would give a good reply of 10 bytes, so a client that followed the redirect
        // would be caught by succeeding.
        odd->Get("/moved",
                 [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/sized/10"); });
        // The body looks like a granted coupon, so only the status tells the client to refuse it.
        odd->Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("{\"result\":1}", "application/json");
        });
        // Binding before the thread starts makes the port known here, and the loop below holds the
        // tests back until the server is running.
        oddPort = odd->bind_to_any_port("127.0.0.1");
        oddServing = std::thread([this] { odd->listen_after_bind(); });
        while (!odd->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        odd->stop();
        oddServing.join();
        CurlHttpClientTest::TearDown();
    }
    std::string Url(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(oddPort) + path;
    }
};

// A status of 0 means that the case does not check the status, not that 0 is expected.
struct OddReply {
    const char* name;
    std::string path;
    bool ok;
    long status;
    friend void PrintTo(const OddReply& c, std::ostream* os) { *os << c.name; }
};

class OddReplyCases : public OddRepliesTest, public ::testing::WithParamInterface<OddReply> {};

TEST_P(OddReplyCases, OnlyAWholeTwoHundredReplyWithinTheCapSucceeds) {
    CurlHttpClient client(Trusting());
    const auto request = client.Get(Url(GetParam().path), {});
    ASSERT_TRUE(WaitDone(*request));
    const platform::HttpReply& reply = request->reply();
    EXPECT_EQ(reply.error.empty(), GetParam().ok) << reply.error;
    if (GetParam().ok) {
        EXPECT_GT(reply.body.size(), 0u);
    } else {
        // A part of the body that arrived before the failure must not reach the caller.
        EXPECT_EQ(reply.body, "");
    }
    if (GetParam().status) {
        EXPECT_EQ(reply.status, GetParam().status);
    }
}

// The cap is inclusive: 65536 bytes, or 64 * 1024, pass and one more fails.
INSTANTIATE_TEST_SUITE_P(Replies, OddReplyCases,
                         ::testing::Values(OddReply{"ExactlyTheCap", "/sized/65536", true, 200},
                                           OddReply{"OneByteOverTheCap", "/sized/65537", false, 0},
                                           OddReply{"ChunkedOverTheCap", "/chunked/100000", false, 0},
                                           OddReply{"ChunkedWithinTheCap", "/chunked/30000", true, 200},
                                           OddReply{"RedirectNotFollowed", "/moved", false, 302},
                                           OddReply{"ServerError", "/broken", false, 500}),
                         [](const ::testing::TestParamInfo<OddReply>& c) { return c.param.name; });

}  // namespace
}  // namespace vf::test
