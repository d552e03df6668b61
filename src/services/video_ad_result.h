#pragma once

namespace vf {

// What became of a shown video.
enum class VideoAdResult { Failed, Skipped, Finished };

// Every caller counts a skipped video as watched; only a failure earns nothing.
constexpr bool IsVideoWatched(VideoAdResult res) {
    return res != VideoAdResult::Failed;
}

}  // namespace vf
