#pragma once

#include <string>
#include <vector>

namespace vf {

// Where coupons are redeemed: the service's base address (scheme and host, https only) and the key
// that identifies this game to it. An empty address turns coupons off: every redemption then fails.
struct CouponSettings {
    std::string baseUrl;
    std::string apiKey;
};

// Reads data/coupon.json into settings. A base address that is not https is refused (coupons are
// then off); a key that is not 16 lowercase hexadecimal characters is reported and kept. Gives the
// problems found, each naming the file and the entry.
std::vector<std::string> LoadCouponSettings(const std::string& file, CouponSettings& settings);

// Applies a base address given on the command line; false (settings unchanged) when it is not https.
bool OverrideCouponUrl(const std::string& url, CouponSettings& settings);

}  // namespace vf
