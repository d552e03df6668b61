/*
 * Reads and writes JSON files and reports failures through return values. A read ends as missing,
 * damaged or loaded; a damaged file can be moved aside before WriteJsonFile puts a new one in its
 * place.
 */
#include "platform/json_file.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/atomic_file.h"
#include "engine/whole_file.h"

namespace vf::platform {

namespace fs = std::filesystem;

JsonFileRead ReadJsonFile(const std::string& path) {
    JsonFileRead out;
    // The state starts as Missing, which also stands when the existence check itself fails.
    out.error = path + ": cannot be opened";
    std::error_code ec;
    if (!fs::exists(path, ec)) return out;
    const std::optional<std::string> text = engine::ReadWholeFile(path);
    if (!text) {
        out.state = JsonFileState::Damaged;
        out.error = path + ": cannot be read";
        return out;
    }
    // With exceptions off, a syntax error gives a discarded value, replaced by null below.
    out.value = nlohmann::json::parse(*text, nullptr, false);
    if (out.value.is_discarded()) {
        out.state = JsonFileState::Damaged;
        out.error = path + ": not valid JSON";
        out.value = nullptr;
        return out;
    }
    out.state = JsonFileState::Loaded;
    out.error.clear();
    return out;
}

bool SetAsideDamagedFile(const std::string& path) {
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = path + ".damaged-" + std::to_string(n);
        // With ".damaged-1" and ".damaged-2" present, n = 3 is used; a rename that fails ends the
        // search.
        if (fs::exists(aside, ec)) continue;
        fs::rename(path, aside, ec);
        return !ec;
    }
    return false;
}

bool WriteJsonFile(const std::string& path, const nlohmann::json& value) {
    std::string text;
    try {
        text = value.dump(2);
    } catch (const nlohmann::json::exception&) {
        return false;  // a text that is not UTF-8
    }
    text += '\n';
    return engine::WriteFileAtomically(path, text);
}

}  // namespace vf::platform
