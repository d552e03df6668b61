#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vf::platform {

// What became of a shown video.
enum class AdShowResult { Failed, Skipped, Finished };

using AdShowCallback = std::function<void(AdShowResult)>;

// What the ad overlay shows this frame, for whoever draws it.
struct AdOverlayState {
    bool showing = false;         // the overlay covers the screen (playing or on its end card)
    bool playing = false;         // the video runs; its countdown is `secondsLeft`
    bool skipAvailable = false;   // the skip button can be pressed
    bool closeAvailable = false;  // the end card's close button can be pressed
    double secondsLeft = 0;       // real seconds until the video ends
    std::string_view placement;   // valid while the ad shows
};

// A video advertising service with named placements. Main thread only.
//
// A placement is ready once its ad has loaded. Show() starts a full-screen ad of a ready
// placement; the result is reported once the ad has closed, always from a later Update(), never
// inside Show() or the overlay's button calls. Everything runs on real time, whatever the game's
// time scale.
class IVideoAdService {
public:
    virtual ~IVideoAdService() = default;

    virtual bool IsReady(std::string_view placement) const = 0;
    // Starts an ad of `placement`. False when it is not ready or another ad is showing; nothing
    // is shown then and `callback` is never called. `callback` may be empty. `gamerSid` is
    // passed to the service as the player's identifier.
    virtual bool Show(std::string_view placement, AdShowCallback callback, std::string_view gamerSid) = 0;
    // Polled once per frame with the real time in seconds: moves the ad on and delivers the
    // results of ads that closed before this call.
    virtual void Update(double realNow) = 0;

    virtual bool IsShowing() const = 0;
    virtual AdOverlayState overlay() const = 0;
    // The overlay's skip button: ends a playing ad as Skipped once skipping is available.
    virtual void Skip() = 0;
    // The overlay's close button: on the end card closes the ad as Finished; while the ad plays
    // it acts as Skip().
    virtual void Close() = 0;
};

// Settings of the local service, filled from the command line by the application.
struct VideoAdSettings {
    std::vector<std::string> neverReady;  // placements that never load
    bool failShows = false;               // every show reports Failed without playing
    double loadDelaySeconds = 3;          // from start-up and from the close of each ad
    double adSeconds = 5;
    double skipAfterSeconds = 2;
    double endCardSeconds = 3;  // the end card closes by itself after this long
};

enum class FlagResult { NotRecognised, Applied, Invalid };

// Applies one command-line argument to `settings`:
//   --ads-never-ready=video,rewardedVideo   --ads-fail   --ads-load-delay=S (seconds, >= 0)
// Invalid for a recognised flag with a bad value (settings then stay as they were).
FlagResult ApplyVideoAdFlag(std::string_view arg, VideoAdSettings& settings);

}  // namespace vf::platform
