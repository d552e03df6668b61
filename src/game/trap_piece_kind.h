#pragma once

#include <cstdint>

namespace vf {

// The four kinds of trap piece; indexes the piece templates and pools of both shaft owners.
enum class TrapPieceEnum : int32_t { Spear = 0, SpinBladeRail = 1, SpinBlade = 2, ArrowLauncher = 3 };
inline constexpr int kTrapPieceKinds = 4;

}  // namespace vf
