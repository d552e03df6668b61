#pragma once

#include "engine/fwd.h"

namespace vf {

// Registers the four trap piece templates under kTrapPieceTemplatePaths: the spear, the blade on
// a rail, the spinning blade and the arrow launcher, each with its harmful trigger areas.
void RegisterTrapPieceTemplates(engine::TemplateRegistry& templates);

}  // namespace vf
