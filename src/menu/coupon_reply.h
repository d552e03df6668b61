#pragma once

#include <string>

namespace vf {

namespace platform {
struct HttpReply;
}

// What a coupon service's reply means for the player.
struct CouponOutcome {
    enum class Kind {
        Failed,   // no usable reply (transport error, or not a reply of the service's form)
        Granted,  // redeemed: `gold` is the sum of the "GOLD" items (0 when there are none)
        Refused,  // the service said no: `message` is its "error_msg" as received
    };
    Kind kind = Kind::Failed;
    int gold = 0;
    std::string message;
};

// Reads the reply: a JSON object with "result" (a number or a numeric text; 1 is success),
// "items" of {"item_code", "item_count" (a text of decimal digits)} on success and "error_msg"
// otherwise. Anything that does not have this form, or whose gold would not fit an int, is a
// failure and grants nothing.
CouponOutcome ReadCouponReply(const platform::HttpReply& reply);

}  // namespace vf
