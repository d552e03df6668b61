#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/fwd.h"
#include "engine/template_registry.h"
#include "game/trap_piece_kind.h"

namespace vf {

struct ShaftContent;
struct ShaftSettings;

// Resource paths of the shaft's object templates.
inline constexpr const char* kRopeTemplatePath = "Ropes/Rope";
inline constexpr const char* kItemGoldTemplatePath = "Items/Gold";
inline constexpr const char* kItemTimeTemplatePath = "Items/Time";
inline constexpr const char* kBackgroundTemplatePath = "Backgrounds/Shaft";
// Indexed by TrapPieceEnum.
inline constexpr std::array<const char*, kTrapPieceKinds> kTrapPieceTemplatePaths = {
    "Traps/Spear", "Traps/SpinBladeRail", "Traps/SpinBlade", "Traps/ArrowLauncher"};
// "Traps/Patterns/<name>".
std::string TrapPatternPath(std::string_view patternName);

// Sorting orders: the background at the back, then ropes, items, trap shadows and traps.
namespace shaft_sorting {
inline constexpr int kBackground = -100;
inline constexpr int kRope = 10;
inline constexpr int kItem = 20;
inline constexpr int kTrapShadow = 29;
inline constexpr int kTrap = 30;
}  // namespace shaft_sorting

// Registers the rope, the two items, the four trap pieces, one template per trap pattern of the
// content and the background made of the content's layers.
void RegisterShaftTemplates(engine::TemplateRegistry& templates, const ShaftContent& content);

// The four piece templates indexed by TrapPieceEnum, for an owner's settings.
std::array<engine::Prefab, kTrapPieceKinds> TrapPiecePrefabs(const engine::TemplateRegistry& templates);

// Gives a shaft owner (the run controller or the attract mode) its roots for the background, ropes,
// items and trap patterns under root, in that order, and the shaft's templates.
void WireShaftSettings(engine::Engine& engine, engine::GameObject* root, ShaftSettings& settings);

}  // namespace vf
