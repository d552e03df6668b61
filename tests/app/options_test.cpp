/*
 * Passes argument lists, without the program's name, to ParseOptions and checks what comes back:
 * filled options, or an empty result with a message. Each test on accepted flags checks the fields
 * they set, and the tests on bad input check that the message names the argument at fault. Nothing
 * is started, so the tests need no assets or data folder.
 */
#include "app/options.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(o->autoplay, vf::AutoplayPolicy::Play);
    EXPECT_TRUE(o->endless);
    EXPECT_EQ(o->dataDir, "/tmp/x");
    EXPECT_EQ(o->scene, "GameScene");
    // The language is stored as a number: ko becomes 23. A code that is not known, such as fr
    // below, is refused.
    EXPECT_EQ(o->language, 23);
}

TEST(Options, AutoplayNamesWhoPlays) {
    const std::pair<const char*, vf::AutoplayPolicy> cases[] = {
        {"--autoplay", vf::AutoplayPolicy::Play},
        {"--autoplay=play", vf::AutoplayPolicy::Play},
        {"--autoplay=fall", vf::AutoplayPolicy::Fall},
        {"--autoplay=idle", vf::AutoplayPolicy::Idle},
    };
    for (const auto& [flag, policy] : cases) {
        std::string error;
        // The second flag shows that a bare --autoplay does not take the next argument as its
        // value; a policy is given only with an equals sign.
        const auto o = vf::ParseOptions({flag, "--until-end"}, error);
        ASSERT_TRUE(o) << flag << ": " << error;
        EXPECT_EQ(o->autoplay, policy) << flag;
        EXPECT_TRUE(o->untilEnd);
    }
    std::string error;
    EXPECT_EQ(vf::ParseOptions({}, error)->autoplay, vf::AutoplayPolicy::None);
}

// A replay plays in a window unless told otherwise, to its end unless --frames says; checking one is
// always headless.
TEST(Options, ReplayFlagsPlayOrCheckAFile) {
    std::string error;
    const auto play = vf::ParseOptions({"--replay", "best.vfr"}, error);
    ASSERT_TRUE(play) << error;
    EXPECT_EQ(play->replayFile, "best.vfr");
    EXPECT_FALSE(play->headless);
    EXPECT_FALSE(play->verifyReplay);
    // Tells a frame count given by the user from the default one, which the frames value alone
    // could not do.
    EXPECT_FALSE(play->framesGiven);
    const auto check = vf::ParseOptions({"--verify-replay", "run.vfr", "--frames", "30"}, error);
    ASSERT_TRUE(check) << error;
    EXPECT_EQ(check->replayFile, "run.vfr");
    EXPECT_TRUE(check->headless);
    EXPECT_TRUE(check->verifyReplay);
    EXPECT_TRUE(check->framesGiven);
}

TEST(Options, BadArgumentsAreRefusedWithAMessageNamingThem) {
    // The flag comes first in each list because the message is searched for args[0]. The cases
    // cover values out of range, not numeric, empty or absent, and a flag that does not exist.
    const std::vector<std::vector<std::string>> cases = {
        {"--frames", "0"}, {"--frames", "ten"}, {"--seed", "-1"}, {"--seed"},          {"--language", "fr"},
        {"--fly"},         {"--data-dir", ""},  {"--replay"},     {"--verify-replay"},
    };
    for (const auto& args : cases) {
        std::string error;
        EXPECT_FALSE(vf::ParseOptions(args, error)) << args[0];
        EXPECT_NE(error.find(args[0]), std::string::npos) << error;
    }
}

TEST(OptionsServiceFlags, FillTheVideoAdSettingsAndTheSignIn) {
    std::string error;
    const auto o = vf::ParseOptions({"--ads-never-ready=video,rewardedVideo", "--ads-fail",
                                     "--ads-load-delay=0.5", "--services-sign-in-fails", "--headless"},
                                    error);
    ASSERT_TRUE(o) << error;
    // The list is split at the comma and keeps its order.
    EXPECT_EQ(o->videoAds.neverReady, (std::vector<std::string>{"video", "rewardedVideo"}));
    EXPECT_TRUE(o->videoAds.failShows);
    EXPECT_DOUBLE_EQ(o->videoAds.loadDelaySeconds, 0.5);
    EXPECT_TRUE(o->servicesSignInFails);
    EXPECT_TRUE(o->headless);
}

TEST(OptionsServiceFlags, DefaultsWithoutFlags) {
    std::string error;
    const auto o = vf::ParseOptions({}, error);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->videoAds.neverReady.empty());
    EXPECT_FALSE(o->videoAds.failShows);
    // Compared with a default VideoAdSettings and not with a number, so changing the default delay
    // does not break the test.
    EXPECT_DOUBLE_EQ(o->videoAds.loadDelaySeconds, vf::platform::VideoAdSettings{}.loadDelaySeconds);
    EXPECT_FALSE(o->servicesSignInFails);
}

TEST(OptionsServiceFlags, BadValuesAreRefusedWithTheArgumentNamed) {
    // An unknown placement, an empty list, a negative delay, a delay that is no number, and a
    // value on a flag that takes none. The message must repeat the whole argument, value included.
    for (const char* bad : {"--ads-never-ready=banner", "--ads-never-ready=", "--ads-load-delay=-1",
                            "--ads-load-delay=soon", "--ads-fail=yes"}) {
        std::string error;
        EXPECT_FALSE(vf::ParseOptions({bad}, error)) << bad;
        EXPECT_NE(error.find(bad), std::string::npos) << error;
    }
}

}  // namespace
