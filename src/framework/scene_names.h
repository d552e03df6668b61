#pragma once

namespace vf {

// The scenes every part of the game may ask to load by name; their builders live with the
// composition root.
inline constexpr const char* kLogoSceneName = "LogoScene";
inline constexpr const char* kStaticLoadSceneName = "StaticLoadScene";
inline constexpr const char* kMainSceneName = "MainScene";

}  // namespace vf
