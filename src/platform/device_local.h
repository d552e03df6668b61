#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/device.h"

namespace vf::platform {

// The device of a desktop build.
// - DataFolder: the given override folder, or SDL's per-user folder for "vinefall"; created
//   when missing. If neither can be had, the current folder.
// - PictureFolder: "<override>/pictures" with an override; otherwise $XDG_PICTURES_DIR, or
//   ~/Pictures, or "<data folder>/pictures" when there is no home folder.
// - UniqueIdentifier: 32 random hex digits made at the first call ever and kept in the file
//   "device_id" in the data folder; a missing or unusable file is replaced by a new one. If it
//   cannot be written, the identifier still holds until the application ends.
// - SystemLanguage: the first of the user's preferred locales; Unknown when there is none.
// - OpenUrl: http and https addresses only, through the desktop's handler.
class LocalDevice final : public IDevice {
public:
    // An empty `dataDirOverride` uses the per-user folder.
    explicit LocalDevice(std::string dataDirOverride = "");

    std::string UniqueIdentifier() override;
    int SystemLanguage() override;
    LocalDateTime Now() override;
    bool OpenUrl(std::string_view url) override;
    void Quit() override { m_QuitRequested = true; }
    bool quitRequested() const override { return m_QuitRequested; }
    std::string PictureFolder() override;
    std::string DataFolder() override;

private:
    std::string m_DataDirOverride;
    std::optional<std::string> m_DataFolder;
    std::optional<std::string> m_UniqueIdentifier;
    bool m_QuitRequested = false;
};

// True for an "http://" or "https://" address (scheme in any letter case) with a host part and
// no spaces or control characters.
bool IsWebAddress(std::string_view url);

// The picture folder for the given environment: "<dataFolder>/pictures" when `useDataFolder`,
// else `xdgPictures` when it is an absolute path, else "<home>/Pictures", else
// "<dataFolder>/pictures". Null or empty strings count as unset.
std::string ResolvePictureFolder(bool useDataFolder, const char* xdgPictures, const char* home,
                                 const std::string& dataFolder);

// A kept unique identifier read back from its file: the first line, trimmed, when it is 8 to
// 128 printable ASCII characters without spaces; nothing otherwise.
std::optional<std::string> ParseUniqueIdentifier(std::string_view fileText);

}  // namespace vf::platform
