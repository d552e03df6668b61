#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace vf {

// Registers every template and scene of the game from the data files under assetsDir. Problems in
// the files are returned (each names its file and row); the game goes on with what loaded.
std::vector<std::string> LoadContent(engine::Engine& engine, const std::string& assetsDir);

}  // namespace vf
