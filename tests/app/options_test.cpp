#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vf {
namespace {

TEST(OptionsServiceFlags, FillTheVideoAdSettingsAndTheSignIn) {
    std::string error;
    const auto o = ParseOptions({"--ads-never-ready=video,rewardedVideo", "--ads-fail",
                                 "--ads-load-delay=0.5", "--services-sign-in-fails", "--headless"},
                                error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->videoAds.neverReady, (std::vector<std::string>{"video", "rewardedVideo"}));
    EXPECT_TRUE(o->videoAds.failShows);
    EXPECT_DOUBLE_EQ(o->videoAds.loadDelaySeconds, 0.5);
    EXPECT_TRUE(o->servicesSignInFails);
    EXPECT_TRUE(o->headless);
}

TEST(OptionsServiceFlags, DefaultsWithoutFlags) {
    std::string error;
    const auto o = ParseOptions({}, error);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->videoAds.neverReady.empty());
    EXPECT_FALSE(o->videoAds.failShows);
    EXPECT_DOUBLE_EQ(o->videoAds.loadDelaySeconds, platform::VideoAdSettings{}.loadDelaySeconds);
    EXPECT_FALSE(o->servicesSignInFails);
}

TEST(OptionsServiceFlags, BadValuesAreRefusedWithTheArgumentNamed) {
    for (const char* bad : {"--ads-never-ready=banner", "--ads-never-ready=", "--ads-load-delay=-1",
                            "--ads-load-delay=soon", "--ads-fail=yes"}) {
        std::string error;
        EXPECT_FALSE(ParseOptions({bad}, error)) << bad;
        EXPECT_NE(error.find(bad), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace vf
