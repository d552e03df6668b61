// The coupon service's answer to a request, over a fresh database for each input. The input is a
// series of requests (key, code and player id, each possibly absent) at times the input chooses.
// Every reply is a JSON object with a result; only the right key gets past the door; a player
// redeems a code once, a code is spent at most its number of uses, and a grant is its coupon's items.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "coupon_server.h"
#include "coupon_store.h"
#include "fuzz_check.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using vf::coupons::Coupon;

constexpr const char* kKey = "game-key-for-the-fuzzer";
constexpr std::int64_t kNow = 1'800'000'000;

const std::map<std::string, Coupon>& Coupons() {
    static const std::map<std::string, Coupon> coupons = {
        {"WELCOME", {"WELCOME", {{"GOLD", 100}}, 3, 3, std::nullopt}},
        {"ONCE", {"ONCE", {{"GOLD", 7}, {"GEM", 2}}, 1, 1, kNow + 60}},
        {"OLD", {"OLD", {{"GOLD", 50}}, 5, 5, kNow - 60}},
    };
    return coupons;
}

const fs::path& Template() {
    static const vf::fuzz::TempFolder folder("vf-fuzz-coupons");
    static const fs::path file = [] {
        const fs::path path = folder.path() / "template.db";
        vf::coupons::CouponStore store;
        FUZZ_CHECK(store.Create(path.string()));
        for (const auto& [code, coupon] : Coupons()) FUZZ_CHECK(store.Add(coupon));
        return path;
    }();
    return file;
}

std::optional<std::string> MaybeText(FuzzedDataProvider& in, const std::string& likely) {
    switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0:
            return std::nullopt;
        case 1:
            return likely;
        default:
            return in.ConsumeRandomLengthString(300);
    }
}

// A fresh copy of the template for one input. The fuzzer's own timer signal can interrupt the
// copy's system call; it is then made again.
void CopyTemplateTo(const fs::path& database) {
    std::error_code error;
    do {
        error.clear();
        fs::copy_file(Template(), database, fs::copy_options::overwrite_existing, error);
    } while (error == std::errc::interrupted);
    FUZZ_CHECK(!error);
}

const std::string* Pointer(const std::optional<std::string>& text) {
    return text ? &*text : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path database = Template().parent_path() / "requests.db";
    CopyTemplateTo(database);
    vf::coupons::ServerSettings settings;
    settings.database = database.string();
    settings.apiKey = kKey;

    FuzzedDataProvider in(data, size);
    std::map<std::string, int> spent;
    std::set<std::pair<std::string, std::string>> redeemed;
    for (int request = 0; request < 8 && in.remaining_bytes() > 0; ++request) {
        const std::optional<std::string> key = MaybeText(in, kKey);
        const std::optional<std::string> code = MaybeText(in, in.ConsumeBool() ? "WELCOME" : "ONCE");
        const std::optional<std::string> id = MaybeText(in, "player-" + std::to_string(request % 3));
        const std::int64_t now = kNow + in.ConsumeIntegralInRange<std::int64_t>(-120, 120);

        const vf::coupons::Reply reply =
            vf::coupons::AnswerUseCoupon(settings, Pointer(key), Pointer(code), Pointer(id), now);
        const auto body = nlohmann::json::parse(reply.body, nullptr, false);
        FUZZ_CHECK(body.is_object() && body.contains("result"));
        FUZZ_CHECK(reply.status == 200 || reply.status == 400 || reply.status == 403);
        if (!key || *key != kKey) FUZZ_CHECK(reply.status == 403);
        if (body["result"] != 1) continue;

        FUZZ_CHECK(reply.status == 200 && key && code && id);
        const auto coupon = Coupons().find(*code);
        FUZZ_CHECK(coupon != Coupons().end());
        FUZZ_CHECK(!coupon->second.expiresAt || now <= *coupon->second.expiresAt);
        FUZZ_CHECK(redeemed.insert({*code, *id}).second);
        FUZZ_CHECK(++spent[*code] <= coupon->second.maxUses);
        const auto& items = body["items"];
        const std::vector<vf::coupons::CouponItem>& granted = coupon->second.items;
        FUZZ_CHECK(items.is_array() && items.size() == granted.size());
        for (std::size_t i = 0; i < granted.size(); ++i) {
            FUZZ_CHECK(items[i]["item_code"] == granted[i].code);
            FUZZ_CHECK(items[i]["item_count"] == std::to_string(granted[i].count));
        }
    }
    return 0;
}
