#include <gtest/gtest.h>

#include "app/options.h"

namespace {

TEST(Options, ReadsTheRunnerFlags) {
    std::string error;
    auto o = vf::ParseOptions({"--headless", "--seed", "42", "--frames", "600", "--autoplay", "--endless",
                               "--data-dir", "/tmp/x", "--scene", "GameScene", "--language", "ko"},
                              error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->seed, 42u);
    EXPECT_EQ(o->frames, 600);
    EXPECT_TRUE(o->autoplay && o->endless);
    EXPECT_EQ(o->dataDir, "/tmp/x");
    EXPECT_EQ(o->scene, "GameScene");
    EXPECT_EQ(o->language, 23);
}

TEST(Options, BadArgumentsAreRefusedWithAMessageNamingThem) {
    const std::vector<std::vector<std::string>> cases = {
        {"--frames", "0"}, {"--frames", "ten"}, {"--seed", "-1"}, {"--seed"}, {"--language", "fr"}, {"--fly"},
    };
    for (const auto& args : cases) {
        std::string error;
        EXPECT_FALSE(vf::ParseOptions(args, error)) << args[0];
        EXPECT_NE(error.find(args[0]), std::string::npos) << error;
    }
}

}  // namespace
