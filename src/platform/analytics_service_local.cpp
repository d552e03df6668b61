/*
 * Writes analytics events as JSON objects to a local log file. CustomEvent formats the line on the
 * calling thread and offers it to the writer's queue; the writer thread hands batches to the sink
 * made by AppendToFileSink. Time and user details are therefore those of the call, not of the
 * writing.
 */
#include "platform/analytics_service_local.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/log_file.h"

namespace vf::platform {

namespace {

using nlohmann::json;

const char* GenderText(AnalyticsGender g) {
    switch (g) {
        case AnalyticsGender::Male:
            return "male";
        case AnalyticsGender::Female:
            return "female";
        case AnalyticsGender::Unknown:
            break;
    }
    return "unknown";
}

}  // namespace

std::string FormatIsoLocalTime(const std::tm& local, int milliseconds, long utcOffsetSeconds) {
    // The sign is taken apart from the amount so that it appears once: -12600 seconds gives '-'
    // and 210 minutes, written "-03:30".
    const char sign = utcOffsetSeconds < 0 ? '-' : '+';
    // The remainder keeps the hours within two digits, 99 at most.
    const int offsetMinutes = static_cast<int>(std::labs(utcOffsetSeconds) / 60 % (100L * 60));
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, milliseconds,
                  sign, offsetMinutes / 60, offsetMinutes % 60);
    return text;
}

std::string FormatIsoLocalTime(std::chrono::system_clock::time_point moment) {
    const auto sinceEpoch = moment.time_since_epoch();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    const int millis =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000);
    // Filled by localtime_r in our own struct rather than a shared one, and it also supplies the
    // offset from UTC.
    std::tm local{};
    localtime_r(&seconds, &local);
    // Before 1970 the remainder is negative: -250 becomes 750.
    return FormatIsoLocalTime(local, millis < 0 ? millis + 1000 : millis, local.tm_gmtoff);
}

AnalyticsWriter::Sink AppendToFileSink(std::string filePath, std::uintmax_t limitBytes) {
    // Kept open by the writer thread, the only one that touches it, and closed with the sink.
    struct File {
        std::FILE* f = nullptr;
        ~File() {
            if (f) std::fclose(f);
        }
    };
    // Shared, so copies of the returned function use one open file, closed when the last copy
    // goes.
    auto file = std::make_shared<File>();
    return [filePath = std::move(filePath), limitBytes, file](const std::string& lines) {
        if (!file->f) {
            // A folder that cannot be created throws nothing; it shows when the file fails to
            // open, and the next batch tries again.
            std::error_code ec;
            const auto folder = std::filesystem::path(filePath).parent_path();
            if (!folder.empty()) std::filesystem::create_directories(folder, ec);
            MoveLogAsideWhenFull(filePath, limitBytes);
            file->f = std::fopen(filePath.c_str(), "ab");
            if (!file->f) return false;
        }
        // Flushed with each batch, so success means the lines have left the program's own buffer.
        const bool ok =
            std::fwrite(lines.data(), 1, lines.size(), file->f) == lines.size() && std::fflush(file->f) == 0;
        // Checked after writing, so the file can exceed the limit by part of a batch. A failed
        // write also closes it, giving the next batch a fresh handle.
        if (!ok || LogIsFull(filePath, limitBytes)) {
            std::fclose(file->f);
            file->f = nullptr;  // opened afresh for the next batch (a full file moved aside first)
        }
        return ok;
    };
}

LocalAnalyticsService::LocalAnalyticsService(const LocalAnalyticsSettings& settings)
    : LocalAnalyticsService(settings, AppendToFileSink(settings.filePath, settings.fileLimitBytes)) {}

// The capacity is read from m_Settings because the parameter has been moved from; m_Settings must
// therefore be declared before m_Writer.
LocalAnalyticsService::LocalAnalyticsService(LocalAnalyticsSettings settings, AnalyticsWriter::Sink sink)
    : m_Settings(std::move(settings)), m_Writer(m_Settings.queueCapacity, std::move(sink)) {}

std::string LocalAnalyticsService::FormatLine(std::string_view name, const AnalyticsData& data) const {
    json fields = json::object();
    for (const auto& entry : data) {
        // Each value keeps its own JSON type: the integer 3 is written as 3, the text "3" in
        // quotes.
        std::visit([&fields, &entry](const auto& v) { fields[entry.first] = v; }, entry.second);
    }
    json line = {{"time", FormatIsoLocalTime(std::chrono::system_clock::now())},
                 {"event", std::string(name)},
                 {"data", std::move(fields)}};
    // Events carry a "user" object only once some detail is set, and it holds just the details
    // that are.
    if (m_UserId || m_Gender || m_BirthYear) {
        json user = json::object();
        if (m_UserId) user["id"] = *m_UserId;
        if (m_Gender) user["gender"] = GenderText(*m_Gender);
        if (m_BirthYear) user["birthYear"] = *m_BirthYear;
        line["user"] = std::move(user);
    }
    // Text that is not UTF-8 is written with U+FFFD in its place rather than failing.
    return line.dump(-1, ' ', false, json::error_handler_t::replace);
}

bool LocalAnalyticsService::CustomEvent(std::string_view name, const AnalyticsData& data) {
    if (!m_Settings.enabled) return false;
    // False when the queue does not take the line; the event is then not tried again here.
    return m_Writer.TryPush(FormatLine(name, data));
}

}  // namespace vf::platform
