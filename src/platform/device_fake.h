/*
 * Stands in for a real device by answering from plain members that the setters change at once. The
 * clock stands still until a test sets or advances it, so code that reads the time gets repeatable
 * results. Requests to open an address or to quit leave a trace that the test can read back.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/device.h"

namespace vf::platform {

// A device whose answers the test sets. Every address asked to open is recorded, whether or not
// the scripted result lets it "open".
class FakeDevice final : public IDevice {
public:
    std::string UniqueIdentifier() override { return m_UniqueIdentifier; }
    int SystemLanguage() override { return m_SystemLanguage; }
    LocalDateTime Now() override { return m_Now; }
    bool OpenUrl(std::string_view url) override {
        // Stored as an owned string, since the caller's view may end before the test looks at the
        // list.
        m_OpenedUrls.emplace_back(url);
        return m_OpenUrlResult;
    }
    void Quit() override { m_QuitRequested = true; }
    bool quitRequested() const override { return m_QuitRequested; }
    std::string PictureFolder() override { return m_PictureFolder; }
    std::string DataFolder() override { return m_DataFolder; }

    void SetUniqueIdentifier(std::string id) { m_UniqueIdentifier = std::move(id); }
    void SetSystemLanguage(int id) { m_SystemLanguage = id; }
    void SetNow(const LocalDateTime& now) { m_Now = now; }
    void SetNow(int year, int month, int day, int hour, int minute, int second) {
        m_Now = MakeLocalDateTime(year, month, day, hour, minute, second);
    }
    // Moves the clock on (or back, for a negative value), to the nearest tick.
    void AdvanceSeconds(double seconds) {
        // Rounding rather than truncating keeps a fraction such as 0.1, which a double cannot hold
        // exactly, from losing a tick. A value of -0.5 takes off half of kTicksPerSecond.
        m_Now = LocalDateTimeFromTicks(m_Now.ticks +
                                       static_cast<std::int64_t>(std::llround(seconds * kTicksPerSecond)));
    }
    void SetOpenUrlResult(bool opens) { m_OpenUrlResult = opens; }
    void SetPictureFolder(std::string folder) { m_PictureFolder = std::move(folder); }
    void SetDataFolder(std::string folder) { m_DataFolder = std::move(folder); }
    // A quit request stays set until this is called, so one device can serve several runs.
    void ClearQuitRequest() { m_QuitRequested = false; }

    const std::vector<std::string>& openedUrls() const { return m_OpenedUrls; }

private:
    std::string m_UniqueIdentifier = "fake-device-0001";
    int m_SystemLanguage = language::English;
    LocalDateTime m_Now = MakeLocalDateTime(2026, 1, 1, 12, 0, 0);
    bool m_OpenUrlResult = true;
    // Both folders are empty strings until a test sets them.
    std::string m_PictureFolder;
    std::string m_DataFolder;
    std::vector<std::string> m_OpenedUrls;
    bool m_QuitRequested = false;
};

}  // namespace vf::platform
