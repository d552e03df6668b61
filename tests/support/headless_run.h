#pragma once

#include <string>

#include "app/options.h"
#include "support/temp_folder.h"

namespace vf::test {

// The options of a headless run that starts in the game scene, reads the built assets and keeps
// its data in `data` under `folder`.
inline Options HeadlessRun(const TempFolder& folder, const std::string& data = "data") {
    Options options;
    options.headless = true;
    options.scene = "GameScene";
    options.assetsDir = VF_BUILD_ASSETS;
    options.dataDir = folder.File(data);
    return options;
}

}  // namespace vf::test
