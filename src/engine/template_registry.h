#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class GameObject;

// Fills a freshly made root object with its behaviours and children.
using TemplateBuilder = std::function<void(GameObject& root)>;

// An object template registered under a resource path. Empty when the path had no template.
class Prefab {
public:
    Prefab() = default;
    Prefab(const std::string* path, const TemplateBuilder* builder) : path_(path), builder_(builder) {}
    explicit operator bool() const { return builder_ != nullptr; }
    const std::string& path() const;
    const TemplateBuilder* builder() const { return builder_; }

private:
    const std::string* path_ = nullptr;
    const TemplateBuilder* builder_ = nullptr;
};

class TemplateRegistry {
public:
    void Register(std::string path, TemplateBuilder builder);
    // The template at path, or an empty Prefab when there is none.
    Prefab Load(std::string_view path) const;
    bool Has(std::string_view path) const { return templates_.contains(std::string(path)); }

private:
    std::unordered_map<std::string, TemplateBuilder> templates_;
};

}  // namespace engine
