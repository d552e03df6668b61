#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "platform/analytics_service.h"
#include "platform/analytics_writer.h"

namespace vf::platform {

struct LocalAnalyticsSettings {
    std::string filePath;  // DATA_DIR/analytics.jsonl
    size_t queueCapacity = 1024;
    bool enabled = true;
    // A file that has grown to this size is moved to "<file>.1", over the one moved before, and a
    // new file is begun: events of a long life take at most about twice this on disk.
    std::uintmax_t fileLimitBytes = std::uintmax_t{1} << 20;
};

// The desktop's analytics: each event is one JSON line appended to a file,
//   {"time": "2026-03-05T09:04:07.250+09:00", "event": "GameEnd", "data": {"gold": 40, "meter": 12.5}}
// with "user": {"id", "gender", "birthYear"} added for what has been set. Lines are written on a
// background thread (see AnalyticsWriter); a full queue drops the event and counts it. The
// queue is written out when the service is destroyed. The file is kept within its size limit by
// moving it aside whole (see LocalAnalyticsSettings::fileLimitBytes).
class LocalAnalyticsService final : public IAnalyticsService {
public:
    explicit LocalAnalyticsService(const LocalAnalyticsSettings& settings);
    // Writes to `sink` instead of the file (for tests).
    LocalAnalyticsService(LocalAnalyticsSettings settings, AnalyticsWriter::Sink sink);

    bool enabled() const override { return m_Settings.enabled; }
    bool CustomEvent(std::string_view name, const AnalyticsData& data) override;
    void SetUserId(std::string_view id) override { m_UserId = std::string(id); }
    void SetUserGender(AnalyticsGender gender) override { m_Gender = gender; }
    void SetUserBirthYear(int birthYear) override { m_BirthYear = birthYear; }

    void Flush() { m_Writer.Flush(); }
    std::uint64_t droppedCount() const { return m_Writer.droppedCount(); }
    std::uint64_t lostCount() const { return m_Writer.lostCount(); }

private:
    std::string FormatLine(std::string_view name, const AnalyticsData& data) const;

    LocalAnalyticsSettings m_Settings;
    std::optional<std::string> m_UserId;
    std::optional<AnalyticsGender> m_Gender;
    std::optional<int> m_BirthYear;
    AnalyticsWriter m_Writer;
};

// "yyyy-MM-ddTHH:mm:ss.fff+hh:mm" for a local calendar time, its milliseconds and its offset from
// UTC in seconds (east positive).
std::string FormatIsoLocalTime(const std::tm& local, int milliseconds, long utcOffsetSeconds);
// The same for a moment, in the local time zone.
std::string FormatIsoLocalTime(std::chrono::system_clock::time_point moment);

// A sink that appends to a file, creating it and its folder when missing; once the file has
// reached `limitBytes` it is moved to "<file>.1" and the next batch begins a new one.
AnalyticsWriter::Sink AppendToFileSink(std::string filePath, std::uintmax_t limitBytes);

}  // namespace vf::platform
