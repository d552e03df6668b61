/*
 * Fills the coupon settings from a JSON file and collects problems as text instead of stopping at
 * the first. A file that can't be loaded or isn't an object ends the work at once with the
 * settings untouched; after that the address and the key are checked independently, so one bad
 * entry doesn't hide the other. The file's address passes through the same check as one given
 * separately.
 */
#include "menu/coupon_settings.h"

#include "platform/http_client.h"
#include "platform/json_file.h"

namespace vf {

namespace {

bool IsApiKey(const std::string& key) {
    if (key.size() != 16) return false;
    for (const char c : key) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> LoadCouponSettings(const std::string& file, CouponSettings& settings) {
    const platform::JsonFileRead read = platform::ReadJsonFile(file);
    if (read.state != platform::JsonFileState::Loaded) return {read.error + "; coupons are off"};
    const nlohmann::json* json = &read.value;
    if (!json->is_object()) return {file + ": not a JSON object; coupons are off"};
    std::vector<std::string> problems;
    const auto url = json->find("baseUrl");
    if (url == json->end() || !url->is_string()) {
        problems.push_back(file + ": baseUrl: not a text; coupons are off");
    } else if (!OverrideCouponUrl(url->get<std::string>(), settings)) {
        problems.push_back(file + ": baseUrl: \"" + url->get<std::string>() +
                           "\" is not an https address; coupons are off");
    }
    const auto key = json->find("apiKey");
    if (key == json->end() || !key->is_string()) {
        problems.push_back(file + ": apiKey: not a text");
    } else {
        // Stored before it is checked, so a key of the wrong form is still the one in use.
        settings.apiKey = key->get<std::string>();
        if (!IsApiKey(settings.apiKey))
            problems.push_back(file + ": apiKey: not 16 lowercase hexadecimal digits");
    }
    return problems;
}

bool OverrideCouponUrl(const std::string& url, CouponSettings& settings) {
    if (!platform::IsHttpsAddress(url)) return false;
    // Trailing slashes are cut, so an address is stored the same with or without them.
    settings.baseUrl = url;
    while (!settings.baseUrl.empty() && settings.baseUrl.back() == '/') settings.baseUrl.pop_back();
    return true;
}

}  // namespace vf
