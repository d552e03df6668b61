#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace vf::coupons {

// One thing a coupon grants: an item code ("GOLD" for gold) and how many.
struct CouponItem {
    std::string code;
    int count = 0;
    bool operator==(const CouponItem&) const = default;
};

struct Coupon {
    std::string code;
    std::vector<CouponItem> items;  // in the order the reply lists them
    int maxUses = 0;
    int usesLeft = 0;
    std::optional<std::int64_t> expiresAt;  // Unix seconds (UTC) after which it is refused; none: never
};

enum class Redemption { Granted, UnknownCode, Expired, UsedUp, AlreadyRedeemed, StoreError };

// The coupons and their redemptions in one SQLite file. One connection per object: a server
// opens one per request, so requests never share a connection. Every statement is prepared with
// bound parameters.
class CouponStore {
public:
    CouponStore() = default;
    ~CouponStore();
    CouponStore(const CouponStore&) = delete;
    CouponStore& operator=(const CouponStore&) = delete;

    // Creates the file and its tables; false when the file exists already or cannot be written.
    bool Create(const std::string& path);
    // Opens an existing file; false when it is missing or not a coupon database.
    bool Open(const std::string& path);
    const std::string& lastError() const { return error_; }

    // False for a code already present, an empty code, no items, an item without a code or with a
    // count below 1, or uses below 1.
    bool Add(const Coupon& coupon);
    std::vector<Coupon> List();

    // Spends one use of `code` for `playerId` at `now` (Unix seconds), all in one transaction:
    // a player redeems a code at most once, and the last use goes to exactly one request. Gives
    // the coupon's items through `items` when Granted.
    Redemption Redeem(std::string_view code, std::string_view playerId, std::int64_t now,
                      std::vector<CouponItem>& items);

private:
    bool Exec(const char* sql);
    bool Connect(const std::string& path, int flags);
    Redemption RedeemInTransaction(std::string_view code, std::string_view playerId, std::int64_t now,
                                   std::vector<CouponItem>& items);
    std::vector<CouponItem> ItemsOf(std::string_view code);

    sqlite3* db_ = nullptr;
    std::string error_;
};

}  // namespace vf::coupons
