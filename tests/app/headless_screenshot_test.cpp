// The game binary's headless screenshot: the picture of the last frame, and the report as ever.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <set>
#include <string>

#include "engine/renderer.h"
#include "support/temp_folder.h"

namespace vf {
namespace {

struct Outcome {
    // Stays -1 when the game could not be started or did not exit by itself; a real exit code is 0
    // to 255, so the two cannot be confused.
    int status = -1;
    std::string output;  // standard output and error
};

// The arguments go through the shell as they stand, so a caller must quote a path that holds
// spaces.
Outcome RunGame(const std::string& arguments) {
    const std::string command =
        std::string(VF_GAME_BINARY) + " --headless --assets " + VF_BUILD_ASSETS + " " + arguments + " 2>&1";
    Outcome out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    // Reads until the pipe is at its end before closing it; closing early could kill a game that
    // is still printing.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.output.append(buffer, n);
    const int raw = ::pclose(pipe);
    out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

TEST(HeadlessScreenshot, WritesTheLastFrameAndStillReports) {
    test::TempFolder folder;
    const std::string png = folder.File("frame.png");
    const Outcome run =
        RunGame("--data-dir " + folder.File("data") + " --scene GameScene --frames 3 --screenshot " + png);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("\"frames\": 3"), std::string::npos) << run.output;
    const engine::Bitmap image = engine::Renderer::LoadPng(png);
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(image.width, 1080);
    EXPECT_EQ(image.height, 1920);
    // More than the clear colour: the run's sprites are on it.
    std::set<uint32_t> colours;
    // Every eighth pixel each way is enough: 135 columns by 240 rows, 32,400 samples.
    for (int y = 0; y < image.height; y += 8) {
        for (int x = 0; x < image.width; x += 8) {
            const auto p = image.PixelAt(x, y);
            // Packs the first three channels into one number, so a colour counts once however
            // often it occurs.
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
    }
    EXPECT_GT(colours.size(), 10u);
}

TEST(HeadlessScreenshot, AnUnwritablePathIsAnErrorNamingItAndWhy) {
    test::TempFolder folder;
    const std::string png = folder.File("no such folder/frame.png");
    const Outcome run =
        RunGame("--data-dir " + folder.File("data") + " --frames 1 --screenshot '" + png + "'");
    // Exactly 1 means the game reported the error and exited itself; a crash would give -1.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("cannot write the screenshot " + png), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("no such folder does not exist"), std::string::npos) << "the reason\n"
                                                                                   << run.output;
}

}  // namespace
}  // namespace vf
