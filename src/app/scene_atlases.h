#pragma once

#include <string>
#include <vector>

#include "engine/fwd.h"

namespace vf {

// Reads which art atlases each scene draws from (a file like data/scene_atlases.json) into the scene
// manager, for scenes registered there. `artDir` holds the atlases (<name>.json). Problems name the
// file and the entry: an unknown scene or atlas is left out, and an atlas of `artDir` that no list
// names is kept loaded throughout. The atlases listed "onRequest" are loaded only for a scene that
// asks for one (engine::Engine::KeepAtlasOf). A file that cannot be read sets no lists, so every
// atlas stays loaded.
std::vector<std::string> LoadSceneAtlases(const std::string& file, const std::string& artDir,
                                          engine::SceneManager& scenes);

}  // namespace vf
