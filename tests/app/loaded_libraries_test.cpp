#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/game_process.h"
#include "support/temp_folder.h"

namespace vf {
namespace {

// The dynamic loader names every library it loads into the game's output.
test::GameRun RunListingLibraries(const std::string& arguments) {
    ::setenv("LD_DEBUG", "libs", 1);
    test::GameRun run = test::RunHeadlessGame(arguments);
    ::unsetenv("LD_DEBUG");
    return run;
}

// Only a coupon request needs the HTTP library (and the TLS, Kerberos and LDAP libraries it brings
// along): a start and a run that make none never load it.
TEST(LoadedLibraries, ARunWithoutARequestNeverLoadsTheHttpLibrary) {
    test::TempFolder folder;
    for (const std::string scene : {"", " --scene GameScene --autoplay"}) {
        const test::GameRun run =
            RunListingLibraries("--frames 240 --data-dir " + folder.File("data") + scene);
        ASSERT_EQ(run.status, 0) << run.output;
        ASSERT_NE(run.output.find("library=libSDL2"), std::string::npos) << "no loader trace:\n"
                                                                         << run.output;
        EXPECT_EQ(run.output.find("libcurl"), std::string::npos) << scene;
    }
}

}  // namespace
}  // namespace vf
