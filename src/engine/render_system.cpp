/*
 * Gathers a name's numbered frames up to the first gap and keeps the list, even an empty one, so
 * that later calls skip the search.
 */
#include "engine/render_system.h"

namespace engine {

const std::vector<const SpriteFrame*>& RenderSystem::TurnedFrames(std::string_view name) {
    if (const auto it = turned_.find(name); it != turned_.end()) return it->second;
    std::vector<const SpriteFrame*> frames;
    while (const SpriteFrame* turned = FindSprite(std::string(name) + "@" + std::to_string(frames.size())))
        frames.push_back(turned);
    return turned_.emplace(std::string(name), std::move(frames)).first->second;
}

}  // namespace engine
