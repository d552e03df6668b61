/*
 * Turns the argument list into an Options value in one pass from left to right. Each argument is
 * offered to platform::ApplyVideoAdFlag first, and what that does not claim goes down one chain of
 * comparisons. A flag's value either follows "=" in the same argument or is the next argument. The
 * first problem ends the pass with the error text set and no Options returned. ParsePolicy matches
 * against AutoplayPolicyName, so a policy has one spelling in both directions. UsageText is
 * written by hand, so a new flag has to be added there too.
 */
#include "app/options.h"

#include <charconv>

#include "platform/http_client.h"

namespace vf {

namespace {
// T decides what is accepted: an unsigned T refuses "-1", a float takes "1.5". Leading spaces and
// a plus sign are refused for each type.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    // The whole text must be used up: "12x" reads 12 but stops at the x, so p is not end. In that
    // case out has already been overwritten, so callers must drop it on false. Empty text and
    // numbers too large for T give an error code.
    return ec == std::errc() && p == end;
}
bool ParsePolicy(const std::string& name, AutoplayPolicy& out) {
    // None is left out on purpose of the list, so "--autoplay=none" is an error like any unknown
    // word.
    for (AutoplayPolicy p : {AutoplayPolicy::Play, AutoplayPolicy::Fall, AutoplayPolicy::Idle}) {
        if (name == AutoplayPolicyName(p)) {
            out = p;
            return true;
        }
    }
    return false;
}
}  // namespace

const char* AutoplayPolicyName(AutoplayPolicy policy) {
    switch (policy) {
        case AutoplayPolicy::Play:
            return "play";
        case AutoplayPolicy::Fall:
            return "fall";
        case AutoplayPolicy::Idle:
            return "idle";
        // None leaves the switch for the shared return below. Having no default label lets
        // compilers warn when a new policy is not handled here.
        case AutoplayPolicy::None:
            break;
    }
    return "none";
}

// args must not hold the program's own name, as parsing starts at index 0 and would report it as
// unknown. When a flag with a value is repeated, the last one wins.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the flag's value and moves i onto it, so the loop does not
        // read it as a flag. It is taken even if it starts with dashes: "--data-dir --headless"
        // names a folder "--headless". The reference a still points at the flag itself.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        const platform::FlagResult ad = platform::ApplyVideoAdFlag(a, o.videoAds);
        if (ad == platform::FlagResult::Invalid) {
            error = "bad value in \"" + a +
                    "\" (placements: video, rewardedVideo; the delay: seconds of at least 0)";
            return std::nullopt;
        }
        if (ad == platform::FlagResult::Applied) continue;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--services-sign-in-fails")
            o.servicesSignInFails = true;
        else if (a == "--list-ui")
            o.listUi = true;
        else if (a == "--autoplay")
            o.autoplay = AutoplayPolicy::Play;
        else if (a.rfind("--autoplay=", 0) == 0) {
            // The prefix "--autoplay=" is 11 characters long, so "--autoplay=fall" leaves "fall".
            if (!ParsePolicy(a.substr(11), o.autoplay)) {
                error = "--autoplay= takes play, fall or idle, not \"" + a.substr(11) + "\"";
                return std::nullopt;
            }
        } else if (a == "--until-end")
            o.untilEnd = true;
        else if (a == "--endless")
            o.endless = true;
        else if (a.rfind("--endless=", 0) == 0) {
            // Zero is refused because a limit of 0 stands for no limit in Options. Writing !(x >
            // 0) instead of x <= 0 also refuses "nan", which parses as a float but fails every
            // comparison.
            if (!ParseNumber(a.substr(10), o.endlessUntilMeter) || !(o.endlessUntilMeter > 0)) {
                error = "--endless= needs a meter above 0, not \"" + a.substr(10) + "\"";
                return std::nullopt;
            }
            // A plain --endless given later leaves the meter limit as it is.
            o.endless = true;
        } else if (a == "--decode-save")
            o.decodeSave = true;
        else if (a == "--encode-save")
            o.encodeSave = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            // The seed is an unsigned 64-bit number, so a negative one is an error and does not
            // wrap around.
            if (!ParseNumber(v, o.seed)) {
                error = "--seed needs a whole number, not \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            // "0" and "-5" parse as an int, hence the separate range test.
            if (!ParseNumber(v, o.frames) || o.frames < 1) {
                error = "--frames needs a whole number of at least 1, not \"" + v + "\"";
                return std::nullopt;
            }
            // Tells an explicit "--frames 1" from the default, which is also 1.
            o.framesGiven = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
            if (o.dataDir.empty()) {
                // An empty folder would mean the player's own data folder.
                error = "--data-dir needs a folder, not an empty text";
                return std::nullopt;
            }
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--input") {
            if (!value(o.inputFile)) return std::nullopt;
        } else if (a == "--replay" || a == "--verify-replay") {
            if (!value(o.replayFile)) return std::nullopt;
            // Verifying implies headless. Both replay flags fill the same replayFile, so if both
            // are given the later path is used, while verifyReplay stays set.
            if (a == "--verify-replay") o.verifyReplay = o.headless = true;
        } else if (a == "--language") {
            if (!value(v)) return std::nullopt;
            // The match is exact: "EN" or "en-US" is refused.
            if (v == "en")
                o.language = 10;
            else if (v == "ja")
                o.language = 22;
            else if (v == "ko")
                o.language = 23;
            else {
                error = "--language takes en, ja or ko, not \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--coupon-url") {
            if (!value(o.couponUrl)) return std::nullopt;
            // Checked while parsing, so a wrong address ends the start with a message and not at
            // the first coupon.
            if (!platform::IsHttpsAddress(o.couponUrl)) {
                error = "--coupon-url needs an https address, not \"" + o.couponUrl + "\"";
                return std::nullopt;
            }
        } else if (a == "--coupon-ca") {
            if (!value(o.couponCaFile)) return std::nullopt;
        } else if (a == "--scene") {
            // The name is not checked here, so a misspelt scene still parses.
            if (!value(o.scene)) return std::nullopt;
        } else {
            // Stray words and empty arguments end up here too.
            error = "unknown argument \"" + a + "\"";
            return std::nullopt;
        }
    }
    // --help does not end the pass, so a bad argument after it is still reported. Flags are not
    // checked against each other either.
    return o;
}

// The adjacent literals join into one string. The defaults for --seed and --frames repeat those in
// Options and have to be changed along with them.
std::string UsageText() {
    return "usage: vinefall [options]\n"
           "  --data-dir DIR      keep preferences, logs, local cloud and pictures under DIR\n"
           "  --headless          run without a window on a fixed frame time\n"
           "  --seed S            seed of the random source (default 1)\n"
           "  --frames N          frames to run headless (default 1)\n"
           "  --screenshot FILE   render the last headless frame to a PNG\n"
           "  --input FILE        scripted input for the headless runner\n"
           "  --replay FILE       play a recorded run: in a window at normal speed (Tab toggles\n"
           "                      fast-forward, Escape goes to the menu) or, with --headless, as\n"
           "                      fast as it goes to its end (or --frames N), then print the report\n"
           "  --verify-replay FILE\n"
           "                      play a recorded run headless, print the meter it reaches and\n"
           "                      exit 1 when that is not the meter it claims\n"
           "  --list-ui           after the last headless frame, print the names of the active\n"
           "                      UI elements instead of the report\n"
           "  --autoplay          let the bot play the run (the same as --autoplay=play)\n"
           "  --autoplay=POLICY   play: the bot; fall: one jump, then no input; idle: no input\n"
           "  --until-end         stop the headless run once the run has ended (by --frames at most)\n"
           "  --endless           keep the timer from running out\n"
           "  --endless=M         the same until the meter reaches M, then the timer runs\n"
           "  --scene NAME        start in this scene\n"
           "  --language en|ja|ko choose the language, as the settings dialog would\n"
           "  --assets DIR        read assets from DIR\n"
           "  --ads-never-ready=video,rewardedVideo\n"
           "                      these ad placements never load\n"
           "  --ads-fail          every ad shown reports a failure\n"
           "  --ads-load-delay=S  seconds an ad takes to load (default 3)\n"
           "  --services-sign-in-fails\n"
           "                      the game services refuse the sign-in\n"
           "  --coupon-url URL    redeem coupons at this https base address\n"
           "  --coupon-ca FILE    trust the certificates in FILE too (a self-hosted coupon service)\n"
           "  --decode-save       print the stored player record as JSON\n"
           "  --encode-save       store a player record read as JSON from standard input\n";
}

}  // namespace vf
