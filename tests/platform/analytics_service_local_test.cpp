/*
 * Checks the local analytics service from the call that takes an event to the JSON line it
 * becomes. CustomEvent queues an event and reports whether it was accepted; a writer thread passes
 * the lines on to a file or, in one test, to a sink that the test holds back. Output is therefore
 * read only after Flush or after the service is destroyed. Events refused at a full queue show up
 * in droppedCount, and accepted ones that could not be written in lostCount.
 */
#include "platform/analytics_service_local.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

using vf::platform::AnalyticsData;
using vf::platform::AnalyticsWriter;
using vf::platform::FormatIsoLocalTime;
using vf::platform::LocalAnalyticsService;
using vf::platform::LocalAnalyticsSettings;

// The default capacity is far above what the tests queue, so only the test that passes a small one
// meets a full queue.
LocalAnalyticsSettings Settings(std::string path, size_t capacity = 1024, bool enabled = true) {
    LocalAnalyticsSettings s;
    s.filePath = std::move(path);
    s.queueCapacity = capacity;
    s.enabled = enabled;
    return s;
}

// The newline at the end of the text gives no extra entry, so the size equals the number of
// events. An empty line in the middle would be kept and then fail to parse.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(LocalAnalyticsService, EventsAreWellFormedJsonLinesWithALocalTimestamp) {
    vf::test::TempFolder folder;
    const std::string path = folder.File("data/analytics.jsonl");
    {
        LocalAnalyticsService analytics(Settings(path));
        EXPECT_TRUE(analytics.CustomEvent("GameEnd", {{"meter", 12.5}, {"gold", std::int64_t{40}}}));
        EXPECT_TRUE(analytics.CustomEvent("Gacha", {}));
        // Applies to later events only: the "Gacha" event before it must have no user. The quotes
        // in the id have to be escaped to keep the line valid JSON.
        analytics.SetUserId("player \"one\"");
        // A raw newline in the id would split the event over two lines and break the count below.
        // The byte 0xFF never occurs in valid UTF-8.
        EXPECT_TRUE(analytics.CustomEvent("DonateCharacter",
                                          {{"id", std::string("7\n")}, {"bad", std::string("\xff")}}));
    }  // shutdown writes out the queue
    {
        // A second service on the same path must add to the file: three lines from the first and
        // one from this make four.
        LocalAnalyticsService again(Settings(path));
        again.CustomEvent("Gacha", {});
    }
    const std::vector<std::string> lines = Lines(vf::test::ReadTextFile(path));
    ASSERT_EQ(lines.size(), 4u) << "appended, one event a line";
    const std::regex iso(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}[+-]\d{2}:\d{2})");
    std::vector<nlohmann::json> events;
    for (const std::string& line : lines) {
        // With exceptions turned off, a bad line gives a discarded value, so the assertion can
        // print that line.
        const auto j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << line;
        ASSERT_TRUE(j["time"].is_string()) << line;
        EXPECT_TRUE(std::regex_match(j["time"].get<std::string>(), iso)) << line;
        events.push_back(j);
    }
    EXPECT_EQ(events[0]["event"], "GameEnd");
    EXPECT_EQ(events[0]["data"]["meter"], 12.5);
    EXPECT_EQ(events[0]["data"]["gold"], 40);
    EXPECT_TRUE(events[1]["data"].is_object() && events[1]["data"].empty());
    EXPECT_FALSE(events[1].contains("user"));
    EXPECT_EQ(events[2]["data"]["id"], "7\n");
    // The one bad byte comes back as the three bytes of U+FFFD, the Unicode replacement character.
    EXPECT_EQ(events[2]["data"]["bad"], "\xef\xbf\xbd") << "text that is not UTF-8 is replaced, not lost";
    EXPECT_EQ(events[2]["user"]["id"], "player \"one\"");
}

// Every run adds an event, so a file without a limit would grow for the whole life of the install.
TEST(LocalAnalyticsService, AFileAtItsLimitIsMovedAsideAndANewOneBegun) {
    vf::test::TempFolder folder;
    const std::string path = folder.File("analytics.jsonl");
    LocalAnalyticsSettings settings = Settings(path);
    settings.fileLimitBytes = 1000;
    LocalAnalyticsService analytics(settings);
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(analytics.CustomEvent("GameEnd", {{"run", std::int64_t{i}}}));
        // Flushing after each event keeps every write to one line, so a file can pass its limit by
        // no more than that line. The 200 bytes allowed below leave room for it.
        analytics.Flush();
    }
    EXPECT_EQ(analytics.lostCount(), 0u);
    const std::vector<std::string> older = Lines(vf::test::ReadTextFile(path + ".1"));
    const std::vector<std::string> newer = Lines(vf::test::ReadTextFile(path));
    EXPECT_LT(std::filesystem::file_size(path), settings.fileLimitBytes + 200);
    // The older file must have reached the limit, which shows that it was not moved too early.
    EXPECT_GE(std::filesystem::file_size(path + ".1"), settings.fileLimitBytes);
    EXPECT_LT(std::filesystem::file_size(path + ".1"), settings.fileLimitBytes + 200) << "moved once full";
    ASSERT_FALSE(older.empty());
    ASSERT_FALSE(newer.empty());
    // The two files hold the latest events, in order and each whole, up to the last one.
    std::int64_t next = 60 - static_cast<std::int64_t>(older.size() + newer.size());
    // The older file comes first because its events precede those in the current one. With 14 and
    // 4 lines, for example, next would start at 60 - 18 = 42 and has to count up to 59 without a
    // gap.
    for (const std::vector<std::string>* lines : {&older, &newer}) {
        for (const std::string& line : *lines) {
            const auto j = nlohmann::json::parse(line, nullptr, false);
            ASSERT_FALSE(j.is_discarded()) << line;
            EXPECT_EQ(j["data"]["run"], next++) << line;
        }
    }
    EXPECT_EQ(next, 60);
}

TEST(IsoLocalTime, OffsetIsWrittenWithItsSign) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so month 2 is March.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 4;
    t.tm_sec = 7;
    EXPECT_EQ(FormatIsoLocalTime(t, 250, 9 * 3600), "2026-03-05T09:04:07.250+09:00");
    EXPECT_EQ(FormatIsoLocalTime(t, 0, 0), "2026-03-05T09:04:07.000+00:00");
    // The offset is -12600 seconds, 3 hours and 30 minutes. The sign is written once, in front,
    // and the minutes must not carry one of their own.
    EXPECT_EQ(FormatIsoLocalTime(t, 999, -(3 * 3600 + 30 * 60)), "2026-03-05T09:04:07.999-03:30");
}

// A sink that holds the writer thread until released, so the queue can be filled.
struct HeldSink {
    // Guards both flags and the written text. One condition variable serves both waits, so each
    // checks its own flag when woken.
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;
    std::string written;

    AnalyticsWriter::Sink Sink() {
        // Captures this, so the HeldSink has to outlive the service that calls it.
        return [this](const std::string& lines) {
            std::unique_lock lock(mutex);
            entered = true;
            changed.notify_all();
            // Waiting gives up the mutex, which lets WaitEntered and Release take it meanwhile.
            // Since released stays true, later calls pass straight through.
            changed.wait(lock, [&] { return released; });
            written += lines;
            return true;
        };
    }
    void WaitEntered() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return entered; });
    }
    void Release() {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
};

TEST(LocalAnalyticsService, AFullQueueDropsAndCountsInsteadOfWaiting) {
    HeldSink sink;
    // Declared after the sink and so destroyed before it, while its writer thread may still call
    // it.
    LocalAnalyticsService analytics(Settings("", 3), sink.Sink());
    ASSERT_TRUE(analytics.CustomEvent("first", {}));
    // Without this wait "first" could still take one of the three places, and the third "queued"
    // event would be refused.
    sink.WaitEntered();  // the writer holds "first" and waits on the sink
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(analytics.CustomEvent("queued", {}));
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(analytics.CustomEvent("dropped", {}));
    EXPECT_EQ(analytics.droppedCount(), 5u);

    // Must come before Flush, which would otherwise wait for a writer that is itself waiting for
    // the release.
    sink.Release();
    analytics.Flush();
    const std::vector<std::string> lines = Lines(sink.written);
    // One event held by the writer plus three in the queue; the five refused ones must not appear.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("\"first\""), std::string::npos);
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_NE(lines[i].find("\"queued\""), std::string::npos);
    EXPECT_TRUE(analytics.CustomEvent("after", {})) << "room again once written";
}

TEST(LocalAnalyticsService, DisabledOrUnwritableLosesEventsWithoutStopping) {
    vf::test::TempFolder folder;
    {
        LocalAnalyticsService off(Settings(folder.File("off.jsonl"), 16, false));
        EXPECT_FALSE(off.CustomEvent("GameEnd", {}));
    }
    // Checked after the service is destroyed, so a file created as late as shutdown would be
    // noticed too.
    EXPECT_FALSE(std::filesystem::exists(folder.File("off.jsonl")));

    // A plain file takes the place of the parent folder, so the log below it cannot be created.
    vf::test::WriteTextFile(folder.File("file"), "");
    LocalAnalyticsService blocked(
        Settings(folder.File("file/analytics.jsonl")));  // under a file, not a folder
    // Accepted all the same, because the queue has room. The failure shows only when the writer
    // tries the file, hence the Flush before lostCount is read.
    EXPECT_TRUE(blocked.CustomEvent("GameEnd", {}));
    blocked.Flush();
    EXPECT_EQ(blocked.lostCount(), 1u);
}

}  // namespace
