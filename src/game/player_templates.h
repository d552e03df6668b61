#pragma once

#include <string>
#include <vector>

#include "engine/fwd.h"

namespace vf {

// Registers one character template per row of the skins file, at "<path>Player". Gives the
// problems found, each naming the file and the row; bad rows are skipped.
std::vector<std::string> RegisterPlayerTemplates(engine::TemplateRegistry& registry,
                                                 const std::string& skinsFile);

}  // namespace vf
