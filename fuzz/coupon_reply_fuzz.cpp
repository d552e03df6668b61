// The game's reading of a coupon service reply. Whatever the body and status, a reply grants gold
// only when it is a success, never a negative amount, and refusals and failures grant nothing; a
// reply the coupon service itself writes for a grant is read as that grant.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "menu/coupon_reply.h"
#include "platform/http_client.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vf::platform::HttpReply reply;
    reply.status = size > 0 && data[0] == 0xFF ? 500 : 200;
    reply.body.assign(reinterpret_cast<const char*>(data), size);
    const vf::CouponOutcome outcome = vf::ReadCouponReply(reply);
    FUZZ_CHECK(outcome.gold >= 0);
    if (outcome.kind != vf::CouponOutcome::Kind::Granted) FUZZ_CHECK(outcome.gold == 0);

    // The same amount in the form the service writes it.
    const int gold = static_cast<int>(size * 37 % 100000);
    vf::platform::HttpReply service;
    service.status = 200;
    service.body =
        R"({"items":[{"item_code":"GOLD","item_count":")" + std::to_string(gold) + R"("}],"result":1})";
    const vf::CouponOutcome granted = vf::ReadCouponReply(service);
    FUZZ_CHECK(granted.kind == vf::CouponOutcome::Kind::Granted && granted.gold == gold);
    return 0;
}
