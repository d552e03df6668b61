#include "engine/pixel_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

class PixelFileTest : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove(path); }

    void WriteBytes(const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }

    const std::string path =
        ::testing::TempDir() + "vf_pixel_file_" + std::to_string(getpid()) + pixel_file::kExtension;
};

TEST_F(PixelFileTest, WhatIsWrittenIsReadBackRowByRowIntoAnyPitch) {
    // Three by two, written from rows five pixels apart.
    const std::vector<uint32_t> source = {1, 2, 3, 0, 0, 4, 5, 0xff00ff00u, 0, 0};
    ASSERT_TRUE(pixel_file::Write(path, 3, 2, source.data(), 5 * 4));
    int width = 0;
    int height = 0;
    ASSERT_TRUE(pixel_file::ReadSize(path, width, height));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    std::vector<uint32_t> tight(6, 9);
    ASSERT_TRUE(pixel_file::ReadPixels(path, 3, 2, tight.data(), 3 * 4));
    EXPECT_EQ(tight, (std::vector<uint32_t>{1, 2, 3, 4, 5, 0xff00ff00u}));
    std::vector<uint32_t> padded(8, 9);
    ASSERT_TRUE(pixel_file::ReadPixels(path, 3, 2, padded.data(), 4 * 4));
    EXPECT_EQ(padded, (std::vector<uint32_t>{1, 2, 3, 9, 4, 5, 0xff00ff00u, 9}));
}

TEST_F(PixelFileTest, FilesOfAnotherKindShortOrOfAnotherSizeAreRefused) {
    int width = 0;
    int height = 0;
    EXPECT_FALSE(pixel_file::ReadSize(path, width, height)) << "missing";
    WriteBytes(std::string("\x89PNG\r\n\x1a\n\0\0\0\0", 12));
    EXPECT_FALSE(pixel_file::ReadSize(path, width, height)) << "a PNG";
    WriteBytes(std::string("VFPX\0\0\0\0\x01\0\0\0", 12));
    EXPECT_FALSE(pixel_file::ReadSize(path, width, height)) << "no width";

    const std::vector<uint32_t> source(4, 7);
    ASSERT_TRUE(pixel_file::Write(path, 2, 2, source.data(), 8));
    std::vector<uint32_t> out(4);
    EXPECT_FALSE(pixel_file::ReadPixels(path, 2, 1, out.data(), 8)) << "another size";
    std::filesystem::resize_file(path, 12 + 12);
    EXPECT_FALSE(pixel_file::ReadPixels(path, 2, 2, out.data(), 8)) << "cut short";
}

}  // namespace
}  // namespace engine
