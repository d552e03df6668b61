#include "engine/whole_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace {

using vf::test::TempFolder;

TEST(WholeFile, ReadsEveryByteAcrossBlocks) {
    TempFolder folder;
    std::string bytes(200 * 1024 + 7, 'x');
    bytes[0] = '\0';
    bytes[64 * 1024] = '\xff';
    bytes.back() = '\n';
    vf::test::WriteTextFile(folder.File("big"), bytes);
    vf::test::WriteTextFile(folder.File("empty"), "");
    EXPECT_EQ(engine::ReadWholeFile(folder.File("big")), bytes);
    EXPECT_EQ(engine::ReadWholeFile(folder.File("empty")), std::string());
}

// What stands at the path is no readable file: no bytes, and no exception out of the read.
TEST(WholeFile, AFolderOrNothingAtThePathGivesNoBytes) {
    TempFolder folder;
    std::filesystem::create_directories(folder.File("folder/inside"));
    EXPECT_EQ(engine::ReadWholeFile(folder.File("folder")), std::nullopt);
    EXPECT_EQ(engine::ReadWholeFile(folder.File("missing")), std::nullopt);
}

}  // namespace
