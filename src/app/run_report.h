#pragma once

#include <nlohmann/json.hpp>

#include "engine/fwd.h"

namespace vf {

// The state a headless run ends in, as a player would read it off the screen.
nlohmann::json RunReport(engine::Engine& engine);

}  // namespace vf
