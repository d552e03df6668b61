/*
 * Keeps coupons, their items and their redemptions in three SQLite tables, reached through one
 * connection held in db_. Create or Open has to succeed before Add, List or Redeem, because these
 * run on the connection that Connect leaves behind. Add and Redeem each take the write lock first
 * and undo their partial work when a step fails. Redeem owns the transaction, while
 * RedeemInTransaction decides the outcome and makes the writes inside it.
 */
#include "coupon_store.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

namespace vf::coupons {

namespace {

constexpr int kBusyTimeoutMs = 5000;

// A NULL expires_at means the coupon never expires. The key (code, player_id) on redemptions makes
// the database itself refuse a second redemption by the same player, and position keeps a coupon's
// items in their given order.
constexpr const char* kSchema =
    "CREATE TABLE coupons ("
    "  code TEXT PRIMARY KEY NOT NULL,"
    "  max_uses INTEGER NOT NULL CHECK (max_uses > 0),"
    "  uses_left INTEGER NOT NULL CHECK (uses_left >= 0),"
    "  expires_at INTEGER"
    ");"
    "CREATE TABLE coupon_items ("
    "  code TEXT NOT NULL REFERENCES coupons (code),"
    "  position INTEGER NOT NULL,"
    "  item_code TEXT NOT NULL CHECK (item_code <> ''),"
    "  item_count INTEGER NOT NULL CHECK (item_count > 0),"
    "  PRIMARY KEY (code, position)"
    ");"
    "CREATE TABLE redemptions ("
    "  code TEXT NOT NULL REFERENCES coupons (code),"
    "  player_id TEXT NOT NULL,"
    "  redeemed_at INTEGER NOT NULL,"
    "  PRIMARY KEY (code, player_id)"
    ");";

// A prepared statement, finalised at the end of its scope.
class Statement {
public:
    // A failed prepare leaves stmt_ null, which ok() reports. Callers may bind before they test
    // ok(), since SQLite answers a bind on a null statement with an error code.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    Statement& Bind(int index, std::string_view text) {
        // The length is passed because a string_view need not end in a NUL, and SQLITE_TRANSIENT
        // makes SQLite copy the text, so the view may die before Step(). Parameters count from 1,
        // while the columns read below count from 0.
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int index, std::int64_t value) {
        sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    Statement& BindNull(int index) {
        sqlite3_bind_null(stmt_, index);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return sqlite3_step(stmt_); }
    std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    std::string Text(int column) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        // The byte count is asked for after sqlite3_column_text, which may convert the value and
        // so change its length. NULL reads as an empty string.
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

CouponStore::~CouponStore() {
    if (db_) sqlite3_close(db_);
}

bool CouponStore::Connect(const std::string& path, int flags) {
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // A failed open can still hand back a handle that holds the error message, so the message
        // is read before the close. Clearing db_ then keeps the destructor from closing it twice.
        error_ = path + ": " + (db_ ? sqlite3_errmsg(db_) : "cannot open");
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // SQLite keeps this setting per connection, not in the file, so it is set at each connect; the
    // REFERENCES clauses depend on it.
    return Exec("PRAGMA foreign_keys = ON;");
}

bool CouponStore::Create(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        error_ = path + ": already exists";
        return false;
    }
    if (!Connect(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) return false;
    // WAL mode is stored in the file, so Open does not need to set it again.
    return Exec("PRAGMA journal_mode = WAL;") && Exec(kSchema);
}

bool CouponStore::Open(const std::string& path) {
    // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new empty database.
    if (!Connect(path, SQLITE_OPEN_READWRITE)) return false;
    Statement check(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN (?1, ?2, ?3)");
    check.Bind(1, std::string_view("coupons")).Bind(2, std::string_view("coupon_items"));
    check.Bind(3, std::string_view("redemptions"));
    // All three tables must be there: a file with only "coupons" counts 1 and is refused. On a
    // file that is not SQLite the prepare fails, so ok() is false.
    if (!check.ok() || check.Step() != SQLITE_ROW || check.Int(0) != 3) {
        error_ = path + ": not a coupon database";
        return false;
    }
    return true;
}

bool CouponStore::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error_ = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return false;
}

bool CouponStore::Add(const Coupon& coupon) {
    bool itemsOk = !coupon.items.empty();
    for (const CouponItem& item : coupon.items) itemsOk = itemsOk && !item.code.empty() && item.count > 0;
    if (coupon.code.empty() || !itemsOk || coupon.maxUses < 1) {
        error_ = "a coupon needs a code, at least one item of at least 1 and at least 1 use";
        return false;
    }
    if (!Exec("BEGIN IMMEDIATE;")) return false;
    // Parameter 2 fills both max_uses and uses_left, so a coupon with maxUses 3 starts with 3 uses
    // left, whatever its usesLeft says. A duplicate code fails here on the primary key.
    Statement insert(db_,
                     "INSERT INTO coupons (code, max_uses, uses_left, expires_at) VALUES (?1, ?2, ?2, ?3)");
    insert.Bind(1, coupon.code).Bind(2, std::int64_t{coupon.maxUses});
    if (coupon.expiresAt)
        insert.Bind(3, *coupon.expiresAt);
    else
        insert.BindNull(3);
    bool ok = insert.ok() && insert.Step() == SQLITE_DONE;
    for (size_t i = 0; ok && i < coupon.items.size(); ++i) {
        Statement item(
            db_, "INSERT INTO coupon_items (code, position, item_code, item_count) VALUES (?1, ?2, ?3, ?4)");
        item.Bind(1, coupon.code).Bind(2, static_cast<std::int64_t>(i)).Bind(3, coupon.items[i].code);
        item.Bind(4, std::int64_t{coupon.items[i].count});
        ok = item.ok() && item.Step() == SQLITE_DONE;
    }
    if (!ok) {
        // The message is built before the rollback, which would replace SQLite's last error with
        // its own result.
        error_ = "cannot add \"" + coupon.code + "\": " + sqlite3_errmsg(db_);
        Exec("ROLLBACK;");
        return false;
    }
    return Exec("COMMIT;");
}

std::vector<CouponItem> CouponStore::ItemsOf(std::string_view code) {
    std::vector<CouponItem> items;
    Statement select(db_, "SELECT item_code, item_count FROM coupon_items WHERE code = ?1 ORDER BY position");
    select.Bind(1, code);
    while (select.ok() && select.Step() == SQLITE_ROW)
        items.push_back({select.Text(0), static_cast<int>(select.Int(1))});
    return items;
}

std::vector<Coupon> CouponStore::List() {
    std::vector<Coupon> out;
    Statement select(db_, "SELECT code, max_uses, uses_left, expires_at FROM coupons ORDER BY code");
    while (select.ok() && select.Step() == SQLITE_ROW) {
        Coupon c;
        c.code = select.Text(0);
        c.maxUses = static_cast<int>(select.Int(1));
        c.usesLeft = static_cast<int>(select.Int(2));
        if (!select.IsNull(3)) c.expiresAt = select.Int(3);
        out.push_back(std::move(c));
    }
    for (Coupon& c : out) c.items = ItemsOf(c.code);
    return out;
}

Redemption CouponStore::Redeem(std::string_view code, std::string_view playerId, std::int64_t now,
                               std::vector<CouponItem>& items) {
    // IMMEDIATE takes the write lock at once, so two requests for the same code run one after the
    // other (the second waits up to the busy timeout) and both see the count the other left.
    if (!Exec("BEGIN IMMEDIATE;")) return Redemption::StoreError;
    // The helper's statements are finalised when it returns, so none is still open at the COMMIT
    // or ROLLBACK. If the COMMIT fails, items may already be filled, so only the result tells
    // whether anything was granted.
    const Redemption result = RedeemInTransaction(code, playerId, now, items);
    if (result == Redemption::Granted) {
        if (Exec("COMMIT;")) return result;
        Exec("ROLLBACK;");
        return Redemption::StoreError;
    }
    Exec("ROLLBACK;");
    return result;
}

// The order of the checks picks the refusal: a player who already redeemed a now empty coupon gets
// AlreadyRedeemed, not UsedUp.
Redemption CouponStore::RedeemInTransaction(std::string_view code, std::string_view playerId,
                                            std::int64_t now, std::vector<CouponItem>& items) {
    Statement coupon(db_, "SELECT expires_at FROM coupons WHERE code = ?1");
    coupon.Bind(1, code);
    if (!coupon.ok()) return Redemption::StoreError;
    const int step = coupon.Step();
    if (step == SQLITE_DONE) return Redemption::UnknownCode;
    if (step != SQLITE_ROW) return Redemption::StoreError;
    // The expiry second itself still counts: with expires_at 1000, a request at 1000 passes and
    // one at 1001 is refused.
    if (!coupon.IsNull(0) && now > coupon.Int(0)) return Redemption::Expired;

    Statement earlier(db_, "SELECT 1 FROM redemptions WHERE code = ?1 AND player_id = ?2");
    earlier.Bind(1, code).Bind(2, playerId);
    if (!earlier.ok()) return Redemption::StoreError;
    if (earlier.Step() == SQLITE_ROW) return Redemption::AlreadyRedeemed;

    Statement spend(db_, "UPDATE coupons SET uses_left = uses_left - 1 WHERE code = ?1 AND uses_left > 0");
    spend.Bind(1, code);
    if (!spend.ok() || spend.Step() != SQLITE_DONE) return Redemption::StoreError;
    // With one use left the update changes one row and leaves 0; the next request matches no row,
    // so the count is 0. This must be read before the insert below, which sets the count anew.
    if (sqlite3_changes(db_) != 1) return Redemption::UsedUp;

    Statement record(db_, "INSERT INTO redemptions (code, player_id, redeemed_at) VALUES (?1, ?2, ?3)");
    record.Bind(1, code).Bind(2, playerId).Bind(3, now);
    // A failure here comes after the use was spent; the rollback in Redeem gives it back.
    if (!record.ok() || record.Step() != SQLITE_DONE) return Redemption::StoreError;
    items = ItemsOf(code);
    return Redemption::Granted;
}

}  // namespace vf::coupons
