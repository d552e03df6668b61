/*
 * Keeps builders by path and hands them out as Prefabs pointing into the map.
 */
#include "engine/template_registry.h"

namespace engine {

const std::string& Prefab::path() const {
    static const std::string kNone;
    return path_ ? *path_ : kNone;
}

void TemplateRegistry::Register(std::string path, TemplateBuilder builder) {
    templates_[std::move(path)] = std::move(builder);
}

Prefab TemplateRegistry::Load(std::string_view path) const {
    auto it = templates_.find(std::string(path));
    if (it == templates_.end()) return {};
    // Map elements keep their address when the table grows, so earlier Prefabs stay valid.
    return Prefab(&it->first, &it->second);
}

}  // namespace engine
