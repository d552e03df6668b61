/*
 * Tests coupon redemption at three levels: the store and the answer function called directly, the
 * command line that fills and lists the database, and a running HTTPS server. The direct tests
 * share one database file per test, and each step opens its own store on it, so they see what was
 * really saved. They pass a fixed time instead of reading the clock. A coupon has to be added
 * before it is asked for, and the counts left in the database then show whether a request spent
 * anything. The origin tests check the headers first as plain functions and then as a client
 * receives them.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "coupon_cli.h"
#include "coupon_server.h"
#include "coupon_store.h"
#include "platform/http_client_curl.h"
#include "support/case_name.h"
#include "support/coupon_service_fixture.h"
#include "support/temp_folder.h"

namespace vf::test {
namespace {

using coupons::AnswerUseCoupon;
using coupons::CouponStore;
using coupons::Redemption;

// The present moment for the direct tests, 2027-01-15T08:00:00Z in Unix seconds. Expiry is judged
// against this value, so the results do not change with the day the tests run.
constexpr std::int64_t kNow = 1'800'000'000;

// Gives each test a new, empty database in a temporary folder, and settings that point to it with
// a known key.
class CouponStoreTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string database = folder.File("coupons.db");
    coupons::ServerSettings settings;

    void SetUp() override {
        // This store goes out of scope at the end of SetUp, so the helpers and tests open the file
        // anew. A failed ASSERT here makes GoogleTest skip the test body.
        CouponStore store;
        ASSERT_TRUE(store.Create(database)) << store.lastError();
        settings.database = database;
        settings.apiKey = "0123456789abcdef";
    }
    // Adds a coupon that is worth only gold. The number of uses is given twice, as the total and
    // as what is left, so the coupon starts unspent. Without an expiry argument it has none.
    void Add(const std::string& code, int gold, int uses, std::optional<std::int64_t> expires = {}) {
        CouponStore store;
        ASSERT_TRUE(store.Open(database));
        ASSERT_TRUE(store.Add({code, {{"GOLD", gold}}, uses, uses, expires})) << store.lastError();
    }
    // Asks as a request would, but without a network. Parsing throws on a body that is not JSON,
    // so refusals and service errors have to be JSON too. The HTTP status comes back through the
    // last argument.
    nlohmann::json Ask(const std::string& key, const std::string& code, const std::string& id, int& status) {
        const coupons::Reply reply = AnswerUseCoupon(settings, &key, &code, &id, kNow);
        status = reply.status;
        return nlohmann::json::parse(reply.body);
    }
};

// Eight threads redeem a coupon with a single use, each through its own connection, so the limit
// has to hold in the database and not in one store object.
TEST_F(CouponStoreTest, OneUseCouponRedeemedByManyAtOnceIsGrantedOnce) {
    Add("LAST", 500, 1);
    constexpr int kRequests = 8;
    std::barrier start(kRequests);
    std::atomic<int> granted{0}, usedUp{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kRequests; ++i) {
        // The index is captured by value because the loop changes it. The rest is captured by
        // reference and lives until the threads are joined.
        threads.emplace_back([&, i] {
            CouponStore store;  // a connection of its own, as each request of the server has
            if (!store.Open(database)) return;
            std::vector<coupons::CouponItem> items;
            // Holds every thread until all have their connection open, so the redemptions really
            // overlap instead of following one another.
            start.arrive_and_wait();
            // Each thread is a different player; otherwise the rule of one use per player could
            // refuse them, and the count of uses would not be tested.
            const Redemption r = store.Redeem("LAST", "player-" + std::to_string(i), kNow, items);
            if (r == Redemption::Granted) ++granted;
            if (r == Redemption::UsedUp) ++usedUp;
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(granted, 1);
    // Other results are counted in neither number. A request that failed on a busy database, for
    // example, would leave this at 6 instead of 7.
    EXPECT_EQ(usedUp, kRequests - 1);
    CouponStore store;
    ASSERT_TRUE(store.Open(database));
    EXPECT_EQ(store.List().at(0).usesLeft, 0);
}

// One refused request: the key and code sent, and the HTTP status and message expected back.
struct Refusal {
    const char* name;
    std::string key;
    std::string code;
    int status;
    std::string message;
    // GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
    friend void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }
};

class RefusalCases : public CouponStoreTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusalCases, RefusedWithAMessageAndNothingSpent) {
    Add("GOOD", 100, 5);
    // Expired by one second, the smallest step the times can show.
    Add("OLD", 100, 5, kNow - 1);
    Add("GONE", 100, 1);
    int status = 0;
    // Another player takes the only use, so the refusal below is for a used-up coupon and not for
    // a player's second try.
    ASSERT_EQ(Ask(settings.apiKey, "GONE", "someone-else", status).value("result", 0), 1);

    const nlohmann::json reply = Ask(GetParam().key, GetParam().code, "player", status);
    EXPECT_EQ(status, GetParam().status);
    // The default of -1 makes a reply without a result field fail, where a default of 0 would let
    // it pass as a refusal.
    EXPECT_EQ(reply.value("result", -1), 0);
    EXPECT_EQ(reply.value("error_msg", ""), GetParam().message);
    EXPECT_FALSE(reply.contains("items"));
    CouponStore store;
    ASSERT_TRUE(store.Open(database));
    // GONE is at 0 from the redemption above; the other two must still have all 5 uses, whichever
    // refusal was tested.
    for (const coupons::Coupon& c : store.List()) EXPECT_EQ(c.usesLeft, c.code == "GONE" ? 0 : 5) << c.code;
}

// A bad key is refused with 403, but a bad coupon is a normal 200 reply whose message says why.
// The names become part of the test names, so they have only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Requests, RefusalCases,
    ::testing::Values(
        Refusal{"WrongKey", "fedcba9876543210", "GOOD", 403, "This game is not allowed to use coupons."},
        Refusal{"EmptyKey", "", "GOOD", 403, "This game is not allowed to use coupons."},
        Refusal{"UnknownCode", "0123456789abcdef", "NOPE", 200, "This coupon code does not exist."},
        Refusal{"CodeInOtherCase", "0123456789abcdef", "good", 200, "This coupon code does not exist."},
        Refusal{"EmptyCode", "0123456789abcdef", "", 200, "This coupon code does not exist."},
        Refusal{"Expired", "0123456789abcdef", "OLD", 200, "This coupon has expired."},
        Refusal{"UsedUp", "0123456789abcdef", "GONE", 200, "This coupon has been used up."}),
    [](const ::testing::TestParamInfo<Refusal>& c) { return c.param.name; });

TEST_F(CouponStoreTest, PlayerRedeemsACodeOnce) {
    Add("TWICE", 40, 10);
    int status = 0;
    // The whole reply is compared, so an extra field would fail. The amount is the string "40",
    // not a number.
    EXPECT_EQ(Ask(settings.apiKey, "TWICE", "p1", status),
              nlohmann::json::parse(R"({"result":1,"items":[{"item_code":"GOLD","item_count":"40"}]})"));
    const nlohmann::json again = Ask(settings.apiKey, "TWICE", "p1", status);
    EXPECT_EQ(again.value("result", -1), 0);
    EXPECT_EQ(again.value("error_msg", ""), "You have already used this coupon.");
    EXPECT_EQ(Ask(settings.apiKey, "TWICE", "p2", status).value("result", 0), 1);
    CouponStore store;
    ASSERT_TRUE(store.Open(database));
    // Ten uses less one for p1 and one for p2; the refused repeat takes none.
    EXPECT_EQ(store.List().at(0).usesLeft, 8);
}

TEST_F(CouponStoreTest, MissingDatabaseIsAServiceErrorNotAGrant) {
    // This path was never created. The failure has to show as 503, apart from the 200 of an
    // ordinary refusal.
    settings.database = folder.File("absent.db");
    int status = 0;
    const nlohmann::json reply = Ask(settings.apiKey, "GOOD", "p1", status);
    EXPECT_EQ(status, 503);
    EXPECT_EQ(reply.value("result", -1), 0);
}

// Exit codes: 0 for success, 1 when the database stands in the way, 2 when the arguments
// themselves are wrong.
TEST_F(CouponStoreTest, CommandLineAddsAndListsCoupons) {
    std::ostringstream out, err;
    EXPECT_EQ(coupons::RunCommand({"add", "--db", database, "--code", "SPRING", "--gold", "300", "--item",
                                   "GEM=2", "--uses", "2", "--expires", "2027-03-31"},
                                  out, err),
              0)
        << err.str();
    EXPECT_EQ(coupons::RunCommand({"add", "--db", database, "--code", "SPRING", "--gold", "1", "--uses", "1"},
                                  out, err),
              1);  // the code is taken
    EXPECT_EQ(
        coupons::RunCommand({"add", "--db", database, "--code", "X", "--gold", "0", "--uses", "1"}, out, err),
        2);
    // An item needs a count, as in GEM=2; the name alone is refused.
    EXPECT_EQ(coupons::RunCommand({"add", "--db", database, "--code", "Y", "--item", "GEM", "--uses", "1"},
                                  out, err),
              2);
    // Neither gold nor an item: a coupon that gives nothing is not accepted.
    EXPECT_EQ(coupons::RunCommand({"add", "--db", database, "--code", "Z", "--uses", "1"}, out, err), 2);
    EXPECT_EQ(coupons::RunCommand({"create", "--db", database}, out, err), 1);  // never over a database
    // Drops what the earlier commands printed, so the comparison sees the list alone.
    out.str("");
    EXPECT_EQ(coupons::RunCommand({"list", "--db", database}, out, err), 0);
    // A single row shows that the refused commands added nothing and that the second SPRING did
    // not replace the 300 gold with 1.
    EXPECT_EQ(out.str(),
              "code\titems\tuses left\tuses\texpires\nSPRING\tGOLD=300,GEM=2\t2\t2\t2027-03-31T23:59:59Z\n");
}

TEST(CouponExpiry, DatesAndTimesInUtc) {
    long long at = 0;
    ASSERT_TRUE(coupons::ParseExpiry("2027-03-31", at));
    // A date without a time counts to its last second: midnight, 1806451200, plus 86399.
    EXPECT_EQ(at, 1806537599);  // 2027-03-31T23:59:59Z
    ASSERT_TRUE(coupons::ParseExpiry("2027-03-31T00:00:00Z", at));
    EXPECT_EQ(at, 1806451200);
    // A day April does not have, a thirteenth month, another order of parts, hour 24, a space in
    // place of the T, and no text at all.
    for (const char* bad :
         {"2027-04-31", "2027-13-01", "31.03.2027", "2027-03-31T24:00:00Z", "2027-03-31 00:00:00", ""}) {
        EXPECT_FALSE(coupons::ParseExpiry(bad, at)) << bad;
    }
}

// Over HTTPS: two requests for the last use, sent together, get one grant between them.
class CouponServerTest : public CouponServiceFixture {};

TEST_F(CouponServerTest, TwoRequestsForTheLastUseGetOneGrant) {
    AddCoupon("ONE", 900, 1);
    platform::CurlHttpSettings s;
    // The test server's certificate is in no system list, so the client is told to accept it as an
    // authority.
    s.extraCaFile = certFile;
    platform::CurlHttpClient client(s);
    auto a = client.Get(UseCouponUrl(), {{"key", kApiKey}, {"coupon", "ONE"}, {"id", "a"}});
    auto b = client.Get(UseCouponUrl(), {{"key", kApiKey}, {"coupon", "ONE"}, {"id", "b"}});
    // Waits at most 4000 * 5 ms = 20 seconds and stops as soon as both replies are in.
    for (int i = 0; i < 4000 && !(a->done() && b->done()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(a->done() && b->done());
    ASSERT_EQ(a->reply().error, "");
    ASSERT_EQ(b->reply().error, "");
    // A grant counts 1 and a refusal 0, so a sum of 2 would mean the last use was given twice and
    // 0 that nobody got it.
    const int grants = nlohmann::json::parse(a->reply().body).value("result", 0) +
                       nlohmann::json::parse(b->reply().body).value("result", 0);
    EXPECT_EQ(grants, 1);
}

// Pages may read the replies only from the listed origins, each named back exactly; no wildcard, no
// credentials, whatever the page sends.
struct OriginCase {
    const char* name;
    // No value means the request has no Origin header at all, which is a different case from an
    // empty one.
    std::optional<std::string> origin;
    bool allowed;
};

void PrintTo(const OriginCase& c, std::ostream* os) {
    *os << c.name;
}

class CorsCases : public ::testing::TestWithParam<OriginCase> {};

// Finds the first header with exactly this name, in the same letter case, or gives null. The
// pointer leads into the list passed in and is good only while that list is unchanged.
const std::string* HeaderValue(const coupons::Headers& headers, const std::string& name) {
    const auto it =
        std::find_if(headers.begin(), headers.end(), [&](const auto& h) { return h.first == name; });
    return it == headers.end() ? nullptr : &it->second;
}

TEST_P(CorsCases, OnlyListedOriginsAreNamedBack) {
    const OriginCase& c = GetParam();
    coupons::ServerSettings settings;
    settings.allowedOrigins.push_back("https://play.example.com");
    const std::string* origin = c.origin ? &*c.origin : nullptr;

    const coupons::Headers reply = coupons::CorsHeaders(settings, origin);
    coupons::Headers preflight;
    const int preflightStatus = coupons::AnswerPreflight(settings, origin, preflight);
    for (const coupons::Headers* headers :
         std::initializer_list<const coupons::Headers*>{&reply, &preflight}) {
        // Vary is wanted on refusals as well: the reply depends on the origin, so a cache must not
        // hand one origin's reply to another.
        ASSERT_NE(HeaderValue(*headers, "Vary"), nullptr);
        EXPECT_EQ(*HeaderValue(*headers, "Vary"), "Origin");
        EXPECT_EQ(HeaderValue(*headers, "Access-Control-Allow-Credentials"), nullptr);
        const std::string* allowOrigin = HeaderValue(*headers, "Access-Control-Allow-Origin");
        if (c.allowed) {
            ASSERT_NE(allowOrigin, nullptr);
            EXPECT_EQ(*allowOrigin, *c.origin);
        } else {
            EXPECT_EQ(allowOrigin, nullptr);
        }
    }
    // An allowed preflight has no body, hence 204. A refused one gets 403 and does not name the
    // allowed methods either.
    EXPECT_EQ(preflightStatus, c.allowed ? 204 : 403);
    EXPECT_EQ(HeaderValue(preflight, "Access-Control-Allow-Methods") != nullptr, c.allowed);
}

// Origins have to match whole. The two prefix cases go in opposite directions, so a comparison of
// beginnings would let one of them through. Browsers send the text "null" for a page without an
// origin of its own.
INSTANTIATE_TEST_SUITE_P(
    Origins, CorsCases,
    ::testing::Values(OriginCase{"DefaultPage", "http://127.0.0.1:8080", true},
                      OriginCase{"SecondListed", "https://play.example.com", true},
                      OriginCase{"OtherPort", "http://127.0.0.1:8081", false},
                      OriginCase{"OtherScheme", "https://127.0.0.1:8080", false},
                      OriginCase{"PrefixOfAListedOne", "http://127.0.0.1:808", false},
                      OriginCase{"ListedOneAsPrefix", "https://play.example.com.evil.test", false},
                      OriginCase{"OpaqueOrigin", "null", false}, OriginCase{"Wildcard", "*", false},
                      OriginCase{"Empty", "", false}, OriginCase{"NotFromAPage", std::nullopt, false}),
    CaseName());

// An origin is a scheme, a host and an optional port. The wildcard, a missing scheme or host, a
// trailing slash, another scheme, a user name and a space are all refused as wrong arguments, with
// the option named in the error.
TEST(CouponCommandLine, RefusesOriginsThatAreNotAPageOrigin) {
    for (const char* bad : {"*", "127.0.0.1:8080", "http://", "http://127.0.0.1:8080/", "ftp://host",
                            "https://user@host", "http://a b"}) {
        std::ostringstream out, err;
        EXPECT_EQ(coupons::RunCommand({"serve", "--db", "x.db", "--port", "8443", "--cert", "c.pem", "--key",
                                       "k.pem", "--api-key", "k", "--allow-origin", bad},
                                      out, err),
                  2)
            << bad;
        EXPECT_NE(err.str().find("--allow-origin"), std::string::npos) << bad;
    }
}

// Over HTTPS, as a browser asks: the preflight and the reply carry the headers for the game's page.
TEST_F(CouponServerTest, PagesOfTheAllowedOriginCanReadTheReply) {
    AddCoupon("WEB", 40, 5);
    httplib::SSLClient client("127.0.0.1", port());
    client.set_ca_cert_path(certFile.c_str());
    // With verification on, the test also fails if the server's certificate does not fit the
    // address.
    client.enable_server_certificate_verification(true);
    const std::string path = std::string("/api/UseCoupon.php?key=") + kApiKey + "&coupon=WEB&id=p1";

    // A browser sends this before the real request. It names the same coupon and player, and the
    // grant below shows that it did not spend the player's one use.
    const auto preflight = client.Options(
        path.c_str(), {{"Origin", "http://127.0.0.1:8080"}, {"Access-Control-Request-Method", "GET"}});
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), "http://127.0.0.1:8080");
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Methods"), "GET");

    const auto granted = client.Get(path.c_str(), {{"Origin", "http://127.0.0.1:8080"}});
    ASSERT_TRUE(granted);
    EXPECT_EQ(granted->get_header_value("Access-Control-Allow-Origin"), "http://127.0.0.1:8080");
    EXPECT_EQ(nlohmann::json::parse(granted->body).value("result", 0), 1);

    // The request is still answered. Without the allow header it is the browser that keeps the
    // reply from the page, so only the headers are checked.
    const auto elsewhere = client.Get(path.c_str(), {{"Origin", "https://other.example"}});
    ASSERT_TRUE(elsewhere);
    EXPECT_FALSE(elsewhere->has_header("Access-Control-Allow-Origin"));
    EXPECT_EQ(elsewhere->get_header_value("Vary"), "Origin");
    const auto refused = client.Options(path.c_str(), {{"Origin", "https://other.example"}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 403);
    EXPECT_FALSE(refused->has_header("Access-Control-Allow-Origin"));
}

}  // namespace
}  // namespace vf::test
