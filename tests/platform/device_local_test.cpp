/*
 * Checks a LocalDevice rooted in a temporary folder: where it keeps data and pictures, how its
 * identifier passes from one instance to the next, and what its clock, quit flag, language and
 * address handling return. The device cases build it over a fresh TempFolder, and persistence is
 * shown by building another device over the same path. The rules for picture folders and
 * identifier text are tried as free functions with plain arguments, so those cases need neither
 * disk nor environment. The language case changes the process's locale variables and puts them
 * back after each round.
 */
#include "platform/device_local.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using vf::platform::IsWebAddress;
using vf::platform::LocalDevice;
using vf::platform::ParseUniqueIdentifier;
using vf::platform::ResolvePictureFolder;
using vf::test::ReadTextFile;
using vf::test::TempFolder;
using vf::test::WriteTextFile;

TEST(LocalDevice, OverrideHoldsTheDataAndPictureFolders) {
    TempFolder folder;
    const std::string data = (folder.path() / "data").string();
    // The trailing slash has to be dropped by the device: the expectations below compare with the
    // path without it, and keeping it would put two slashes before "pictures".
    LocalDevice device(data + "/");
    EXPECT_EQ(device.DataFolder(), data);
    // Nothing in the test creates this folder, so the device itself must have made it by now.
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_EQ(device.PictureFolder(), data + "/pictures");
}

TEST(LocalDevice, UniqueIdentifierIsMadeOnceAndKept) {
    TempFolder folder;
    // The device is a temporary that is gone at the end of this statement, so a later instance can
    // know the identifier only from the folder.
    const std::string id = LocalDevice(folder.path().string()).UniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;

    LocalDevice again(folder.path().string());
    // Asked twice on purpose: the first call reads the stored value, and the second must neither
    // change nor replace it.
    EXPECT_EQ(again.UniqueIdentifier(), id);
    EXPECT_EQ(again.UniqueIdentifier(), id);

    TempFolder other;
    // A different folder gives a different identifier, so it cannot be a constant of the machine
    // or the user.
    EXPECT_NE(LocalDevice(other.path().string()).UniqueIdentifier(), id);
}

TEST(LocalDevice, UnusableIdentifierFileIsReplaced) {
    TempFolder folder;
    const std::string file = folder.File("device_id");
    // Control characters and an inner space make this text unusable as an identifier, so the
    // device has to make a new one.
    WriteTextFile(file, "\x01\x02 garbled");
    const std::string id = LocalDevice(folder.path().string()).UniqueIdentifier();
    ASSERT_EQ(id.size(), 32u);
    // The new identifier goes back into the same file, followed by one newline that is not part of
    // the value; the next line shows that a later device reads it without that newline.
    EXPECT_EQ(ReadTextFile(file), id + "\n");
    EXPECT_EQ(LocalDevice(folder.path().string()).UniqueIdentifier(), id);
}

TEST(LocalDevice, QuitOnlyRaisesTheFlag) {
    TempFolder folder;
    LocalDevice device(folder.path().string());
    EXPECT_FALSE(device.quitRequested());
    device.Quit();
    EXPECT_TRUE(device.quitRequested());
}

TEST(LocalDevice, NowIsAConsistentLocalDateTime) {
    TempFolder folder;
    LocalDevice device(folder.path().string());
    const auto now = device.Now();
    EXPECT_GE(now.year, 2024);
    // The date fields stop at whole seconds while the ticks also carry the fraction, so the two
    // are compared as a range of one second. A reading of 7.25 s has ticks 2,500,000 above those
    // of its fields.
    const std::int64_t wholeSeconds =
        vf::platform::TicksFromDateTime(now.year, now.month, now.day, now.hour, now.minute, now.second);
    EXPECT_GE(now.ticks, wholeSeconds);
    EXPECT_LT(now.ticks, wholeSeconds + vf::platform::kTicksPerSecond);
}

TEST(LocalDevice, OpensOnlyWebAddresses) {
    struct Case {
        const char* url;
        bool web;
    };
    // The scheme is matched without regard to case, a host must follow it, and a blank or line
    // break anywhere rules the address out.
    const std::vector<Case> cases = {
        {"https://example.org/donate?id=3", true},
        {"HTTP://example.org", true},
        {"http://", false},
        {"https:///path", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"example.org", false},
        {"", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--flag", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsWebAddress(c.url), c.web) << c.url;

    TempFolder folder;
    LocalDevice device(folder.path().string());
    // Only a refused address goes through the device itself; the accepted ones are judged by
    // IsWebAddress alone.
    EXPECT_FALSE(device.OpenUrl("file:///etc/passwd"));
}

// Sets the locale variables for its lifetime and puts the old values back.
class ScopedLocaleEnvironment {
public:
    // Clears all four variables before setting LANG, because a leftover LC_ALL or LC_MESSAGES
    // would take precedence over it. Each old value is copied into a string before unsetenv, since
    // the pointer from getenv may not outlive the change. An unset variable is saved as nullopt,
    // which keeps it apart from one set to empty text.
    explicit ScopedLocaleEnvironment(const char* lang) {
        for (const char* name : kNames) {
            const char* old = std::getenv(name);
            m_Saved.push_back(old != nullptr ? std::optional<std::string>(old) : std::nullopt);
            ::unsetenv(name);
        }
        ::setenv("LANG", lang, 1);
    }
    // Entry i of m_Saved belongs to kNames[i]. A variable that was not set before is removed again
    // rather than left as an empty string, which also takes away the LANG set by the constructor.
    ~ScopedLocaleEnvironment() {
        for (size_t i = 0; i < kNames.size(); ++i) {
            if (m_Saved[i])
                ::setenv(kNames[i], m_Saved[i]->c_str(), 1);
            else
                ::unsetenv(kNames[i]);
        }
    }
    // A copy would restore the same variables a second time, possibly over values set in between,
    // so there is exactly one owner.
    ScopedLocaleEnvironment(const ScopedLocaleEnvironment&) = delete;
    ScopedLocaleEnvironment& operator=(const ScopedLocaleEnvironment&) = delete;

private:
    static constexpr std::array<const char*, 4> kNames = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
    std::vector<std::optional<std::string>> m_Saved;
};

TEST(LocalDevice, SystemLanguageComesFromTheUsersLocale) {
    struct Case {
        const char* lang;
        int id;
    };
    // "C" names no language and gives 42, the number of language::Unknown.
    const std::vector<Case> cases = {
        {"ko_KR.UTF-8", 23}, {"ja_JP.UTF-8", 22}, {"en_US.UTF-8", 10}, {"fr_FR.UTF-8", 14}, {"C.UTF-8", 42}};
    TempFolder folder;
    LocalDevice device(folder.path().string());
    for (const auto& c : cases) {
        // Made anew in each round, so the old values are back before the next locale is set. The
        // device is shared by all rounds, so SystemLanguage has to look at the environment on each
        // call instead of remembering its first answer.
        const ScopedLocaleEnvironment environment(c.lang);
        EXPECT_EQ(device.SystemLanguage(), c.id) << c.lang;
    }
}

TEST(LocalDevice, PictureFolderFollowsTheEnvironment) {
    struct Case {
        bool useData;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // The data folder wins when asked for. Otherwise an absolute xdg path is used without its
    // trailing slash; a relative, empty or null one falls back to Pictures under home, and with no
    // home either the data folder is used after all.
    const std::vector<Case> cases = {
        {true, "/x/pics", "/home/p", "/data/pictures"},          {false, "/x/pics/", "/home/p", "/x/pics"},
        {false, "relative/pics", "/home/p", "/home/p/Pictures"}, {false, "", "/home/p/", "/home/p/Pictures"},
        {false, nullptr, "/home/p", "/home/p/Pictures"},         {false, nullptr, nullptr, "/data/pictures"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResolvePictureFolder(c.useData, c.xdg, c.home, "/data"), c.expected)
            << (c.xdg ? c.xdg : "(null)") << " " << (c.home ? c.home : "(null)");
    }
}

TEST(LocalDevice, IdentifierFileReading) {
    EXPECT_EQ(ParseUniqueIdentifier("0123456789abcdef0123456789abcdef\n"),
              "0123456789abcdef0123456789abcdef");
    // Blanks and the carriage return around the first line are trimmed and later lines ignored.
    // The 32 hex digits of a newly made identifier are not demanded: these 12 characters pass too.
    EXPECT_EQ(ParseUniqueIdentifier("  legacy-id-42\r\nsecond line"), "legacy-id-42");
    EXPECT_EQ(ParseUniqueIdentifier(""), std::nullopt);
    EXPECT_EQ(ParseUniqueIdentifier("short"), std::nullopt);
    EXPECT_EQ(ParseUniqueIdentifier("has a space inside"), std::nullopt);
    // Length is limited at both ends: 5 characters are too few and 129 too many.
    EXPECT_EQ(ParseUniqueIdentifier(std::string(129, 'a')), std::nullopt);
    // The two UTF-8 bytes of the accented letter lie outside ASCII, which rules out the whole
    // text.
    EXPECT_EQ(ParseUniqueIdentifier("caf\xc3\xa9-identifier"), std::nullopt);
}

}  // namespace
