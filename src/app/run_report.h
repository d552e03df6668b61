#pragma once

#include <nlohmann/json.hpp>

#include "engine/fwd.h"

namespace vf {

// The state a headless run ends in, as a player would read it off the screen.
// policy names who played ("play", "fall", "idle" or "none").
nlohmann::json RunReport(engine::Engine& engine, const char* policy = "none");

// The run has ended: its results are on screen.
bool RunHasEnded();

}  // namespace vf
