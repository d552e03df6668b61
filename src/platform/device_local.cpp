/*
 * Answers the game's questions about the computer through SDL, the environment and the C++ clock.
 * The data folder is the base of the rest: the identifier file lies in it and the picture folder
 * may fall back to it. Folder and identifier are worked out on first use and then remembered, so
 * later calls give the same answer without touching the disk. The free functions at the end hold
 * the rules that need no device, taking all their input as arguments.
 */
#include "platform/device_local.h"

#include <SDL_filesystem.h>
#include <SDL_locale.h>
#include <SDL_log.h>
#include <SDL_misc.h>
#include <SDL_stdinc.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#include "engine/atomic_file.h"
#include "engine/whole_file.h"

namespace vf::platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUniqueIdentifierFile = "device_id";

bool IsSet(const char* value) {
    return value != nullptr && value[0] != '\0';
}

// Stops at one character so that the root "/" survives; "/data//" becomes "/data".
std::string WithoutTrailingSeparator(std::string folder) {
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder;
}

std::string PerUserDataFolder() {
    char* path = SDL_GetPrefPath("vinefall", "vinefall");
    if (path == nullptr) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "no per-user data folder (%s); using the current folder",
                    SDL_GetError());
        return ".";
    }
    // The path is copied into the string before SDL's buffer is freed.
    std::string folder = WithoutTrailingSeparator(path);
    SDL_free(path);
    return folder;
}

std::string NewUniqueIdentifier() {
    std::uint64_t halves[2] = {0, 0};
    try {
        std::random_device source;
        // Each draw gives 32 bits: the first is shifted into the upper half, whose lower bits are
        // then zero, so the XOR simply fills them with the second.
        for (auto& half : halves) half = (std::uint64_t{source()} << 32) ^ source();
    } catch (...) {  // no entropy device: the clock still tells installations apart
        std::mt19937_64 mix(
            static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
        for (auto& half : halves) half = mix();
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (const std::uint64_t half : halves) {
        // Goes from the top four bits down to the lowest, 16 digits for each half with leading
        // zeros kept: a half of 0x1F gives fourteen zeros and then "1f".
        for (int shift = 60; shift >= 0; shift -= 4) id += kHex[(half >> shift) & 0xF];
    }
    return id;
}

std::tm LocalCalendar(std::time_t seconds) {
    std::tm calendar{};
#ifdef _WIN32
    localtime_s(&calendar, &seconds);
#else
    localtime_r(&seconds, &calendar);
#endif
    return calendar;
}

}  // namespace

LocalDevice::LocalDevice(std::string dataDirOverride) : m_DataDirOverride(std::move(dataDirOverride)) {}

std::string LocalDevice::DataFolder() {
    if (m_DataFolder) return *m_DataFolder;
    if (m_DataDirOverride.empty()) {
        m_DataFolder = PerUserDataFolder();
    } else {
        m_DataFolder = WithoutTrailingSeparator(m_DataDirOverride);
        std::error_code ec;
        // The error_code form does not throw on a failed creation. The path is kept and returned
        // all the same, so callers must be ready for their own file operations to fail.
        fs::create_directories(*m_DataFolder, ec);
        if (ec) {
            SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "cannot create data folder '%s': %s",
                        m_DataFolder->c_str(), ec.message().c_str());
        }
    }
    return *m_DataFolder;
}

std::string LocalDevice::PictureFolder() {
    return ResolvePictureFolder(!m_DataDirOverride.empty(), std::getenv("XDG_PICTURES_DIR"),
                                std::getenv("HOME"), DataFolder());
}

std::string LocalDevice::UniqueIdentifier() {
    if (m_UniqueIdentifier) return *m_UniqueIdentifier;
    const std::string file = (fs::path(DataFolder()) / kUniqueIdentifierFile).string();
    // An unreadable file and one whose text is refused both leave the identifier unset, and so
    // lead to a new one below.
    if (const auto text = engine::ReadWholeFile(file)) m_UniqueIdentifier = ParseUniqueIdentifier(*text);
    if (!m_UniqueIdentifier) {
        m_UniqueIdentifier = NewUniqueIdentifier();
        std::string error;
        if (!engine::WriteFileAtomically(file, *m_UniqueIdentifier + "\n", &error)) {
            SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "device identifier not kept: %s", error.c_str());
        }
    }
    return *m_UniqueIdentifier;
}

int LocalDevice::SystemLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) return language::Unknown;
    const int id =
        locales[0].language != nullptr ? LanguageFromLocale(locales[0].language) : language::Unknown;
    // Freed only after the language has been mapped, because the locale strings belong to this
    // list.
    SDL_free(locales);
    return id;
}

LocalDateTime LocalDevice::Now() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // Floor, not truncation, keeps the fraction from being negative even before 1970: -0.25 s
    // becomes second -1 with a fraction of 0.75 s.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    const std::int64_t fraction = std::chrono::duration_cast<Ticks>(sinceEpoch - seconds).count();
    const std::tm c = LocalCalendar(static_cast<std::time_t>(seconds.count()));
    // The C calendar counts years from 1900 and months from 0, hence the two corrections. It holds
    // whole seconds only, so the fraction is added to the ticks afterwards.
    LocalDateTime now =
        MakeLocalDateTime(c.tm_year + 1900, c.tm_mon + 1, c.tm_mday, c.tm_hour, c.tm_min, c.tm_sec);
    now.ticks += fraction;
    return now;
}

bool LocalDevice::OpenUrl(std::string_view url) {
    // Checked before SDL sees it, so that other schemes, such as file paths, are not handed to the
    // desktop.
    if (!IsWebAddress(url)) return false;
    return SDL_OpenURL(std::string(url).c_str()) == 0;
}

bool IsWebAddress(std::string_view url) {
    const auto startsWith = [&](std::string_view scheme) {
        // An address that is nothing but the scheme is refused here, which also keeps the index
        // below in range.
        if (url.size() <= scheme.size()) return false;
        for (size_t i = 0; i < scheme.size(); ++i) {
            const char c = url[i];
            if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != scheme[i]) return false;
        }
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    const size_t host = url.find("//") + 2;
    if (host >= url.size() || url[host] == '/') return false;
    for (const char c : url) {
        // Without the cast, bytes of 0x80 and above would be negative where char is signed, and
        // UTF-8 addresses would be refused as control characters.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    }
    return true;
}

std::string ResolvePictureFolder(bool useDataFolder, const char* xdgPictures, const char* home,
                                 const std::string& dataFolder) {
    std::string inData = (fs::path(dataFolder) / "pictures").string();
    if (useDataFolder) return inData;
    // A relative path counts as unset and falls through to the home folder.
    if (IsSet(xdgPictures) && fs::path(xdgPictures).is_absolute())
        return WithoutTrailingSeparator(xdgPictures);
    if (IsSet(home)) return (fs::path(WithoutTrailingSeparator(home)) / "Pictures").string();
    return inData;
}

std::optional<std::string> ParseUniqueIdentifier(std::string_view fileText) {
    // With no line break, find gives npos and substr takes the whole text.
    std::string_view line = fileText.substr(0, fileText.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.size() < 8 || line.size() > 128) return std::nullopt;
    for (const char c : line) {
        // Bytes outside ASCII fail whether char is signed or not: they are either negative or
        // above 0x7F.
        if (c <= 0x20 || c >= 0x7F) return std::nullopt;
    }
    return std::string(line);
}

}  // namespace vf::platform
