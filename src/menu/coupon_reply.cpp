/*
 * Sorts a coupon service's reply into granted, refused or failed. The result code is read first
 * and decides which other entry is needed: the items for code 1, the error message for any other
 * code. The helpers return an empty optional for whatever they can't read, and each such case ends
 * in the default outcome, which is Failed with no gold.
 */
#include "menu/coupon_reply.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/http_client.h"

namespace vf {

namespace {

constexpr std::string_view kGoldItem = "GOLD";

std::optional<long long> DecimalText(const std::string& text, bool allowSign) {
    if (text.empty()) return std::nullopt;
    // from_chars accepts a leading minus, so "-5" has to be turned away here; it takes no leading
    // plus, so "+5" fails in both modes.
    if (!allowSign && (text[0] < '0' || text[0] > '9')) return std::nullopt;
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    // Stopping before the end means trailing characters: "12a" is refused, not read as 12.
    if (ec != std::errc() || p != end) return std::nullopt;
    return value;
}

// "result" as an integer: a whole number, or a text holding one.
std::optional<long long> ResultCode(const nlohmann::json& result) {
    if (result.is_number_integer()) return result.get<long long>();
    if (result.is_number_float()) {
        const double v = result.get<double>();
        // A number beyond a long long's range is no result code (and its cast would be undefined).
        constexpr double kBeyond = 0x1p63;
        // Written as a negated range test so that NaN, which fails every comparison, is refused
        // too. 1.0 passes and gives 1, while 1.5 differs from its truncation and is refused.
        if (!(v > -kBeyond && v < kBeyond) || v != std::trunc(v)) return std::nullopt;
        return static_cast<long long>(v);
    }
    if (result.is_string()) return DecimalText(result.get<std::string>(), true);
    return std::nullopt;
}

// The sum of the "GOLD" items; none when an item is not of the form or the sum overflows.
std::optional<int> GoldOf(const nlohmann::json& items) {
    if (!items.is_array()) return std::nullopt;
    long long total = 0;
    for (const nlohmann::json& item : items) {
        if (!item.is_object()) return std::nullopt;
        const auto code = item.find("item_code");
        if (code == item.end() || !code->is_string()) return std::nullopt;
        // Other items are passed over before their count is looked at, so a badly formed count on
        // them does not spoil the reply.
        if (code->get_ref<const std::string&>() != kGoldItem) continue;
        const auto count = item.find("item_count");
        if (count == item.end() || !count->is_string()) return std::nullopt;
        const std::optional<long long> gold = DecimalText(count->get<std::string>(), false);
        if (!gold) return std::nullopt;
        total += *gold;
        if (total > INT_MAX) return std::nullopt;
    }
    return static_cast<int>(total);
}

}  // namespace

CouponOutcome ReadCouponReply(const platform::HttpReply& reply) {
    CouponOutcome failed;
    if (!reply.error.empty()) return failed;
    // With exceptions off, a body that is not JSON gives a discarded value, which the object test
    // below turns into a failure.
    const nlohmann::json json = nlohmann::json::parse(reply.body, nullptr, /*allow_exceptions=*/false);
    if (!json.is_object()) return failed;
    const auto result = json.find("result");
    if (result == json.end()) return failed;
    const std::optional<long long> code = ResultCode(*result);
    if (!code) return failed;
    if (*code == 1) {
        const auto items = json.find("items");
        if (items == json.end()) return failed;
        const std::optional<int> gold = GoldOf(*items);
        if (!gold) return failed;
        return {CouponOutcome::Kind::Granted, *gold, {}};
    }
    const auto message = json.find("error_msg");
    // A refusal without a readable message counts as Failed, so Refused always carries the
    // service's text.
    if (message == json.end() || !message->is_string()) return failed;
    return {CouponOutcome::Kind::Refused, 0, message->get<std::string>()};
}

}  // namespace vf
