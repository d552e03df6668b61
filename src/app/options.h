#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/video_ad_service.h"

namespace vf {

// Who plays a headless run: nobody, the bot, one jump and then no input, or no input at all.
enum class AutoplayPolicy { None, Play, Fall, Idle };
const char* AutoplayPolicyName(AutoplayPolicy policy);

// The command line of the game binary.
struct Options {
    bool headless = false;
    uint64_t seed = 1;
    int frames = 1;
    bool framesGiven = false;   // --frames was given (a replay otherwise runs to its end)
    std::string dataDir;        // every file the game writes goes under it; empty: the user's data folder
    std::string assetsDir;      // empty: the assets folder next to the binary
    std::string screenshot;     // PNG written at the last frame
    std::string inputFile;      // scripted input for the headless runner
    std::string replayFile;     // --replay: play this replay's run
    bool verifyReplay = false;  // --verify-replay: play it headless and check the meter it claims
    bool listUi = false;        // headless: print the active UI elements' names instead of the report
    AutoplayPolicy autoplay = AutoplayPolicy::None;  // --autoplay (play) or --autoplay=play|fall|idle
    bool untilEnd = false;                           // --until-end: stop once the results are open
    bool endless = false;
    float endlessUntilMeter = 0;  // with --endless=M: the timer runs normally from meter M on; 0: always
    bool decodeSave = false;
    bool encodeSave = false;
    std::string scene;                   // the scene to start in; empty: the game's own start
    int language = 0;                    // 10 English, 22 Japanese, 23 Korean; 0: as stored
    platform::VideoAdSettings videoAds;  // --ads-never-ready=..., --ads-fail, --ads-load-delay=S
    bool servicesSignInFails = false;    // --services-sign-in-fails
    std::string couponUrl;               // the coupon service's base address (https); empty: as set
    std::string couponCaFile;            // a certificate file to trust beside the system's
    bool help = false;
    // The game's own binary (not from the command line): the leaderboard re-plays replays with it.
    // Empty: scores are not checked.
    std::string program;
};

// Parses argv; on a bad argument gives nothing and sets error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string UsageText();

}  // namespace vf
