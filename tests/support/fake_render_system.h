#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/bitmap.h"
#include "engine/render_system.h"
#include "engine/render_types.h"

namespace vf::test {

// A render system that draws nothing but hands out pictures: camera captures of the asked size
// in one colour, and a screen picture the test sets. Textures and named frames are kept in memory.
class FakeRenderSystem final : public engine::RenderSystem {
public:
    struct CameraCapture {
        const engine::Camera* camera;
        int width;
        int height;
        engine::RectI part;
    };

    void Render() override {}
    const engine::SpriteFrame* FindSprite(std::string_view name) const override {
        const auto it = sprites.find(name);
        return it == sprites.end() ? nullptr : &it->second;
    }
    engine::Vec2 DrawSize(const engine::SpriteFrame& frame) const override { return frame.drawSize; }

    engine::Bitmap RenderCameraToImage(const engine::Camera& camera, int width, int height,
                                       const engine::RectI& part = {}) override {
        captures.push_back({&camera, width, height, part});
        return part.w > 0 ? Filled(part.w, part.h, 0) : Filled(width, height, 0);
    }
    engine::Bitmap CaptureFrame() override { return screen; }
    engine::TextureId CreateTexture(const engine::Bitmap& image) override {
        textureSizes.push_back({image.width, image.height});
        live.push_back(true);
        return {static_cast<int32_t>(live.size() - 1)};
    }
    void DestroyTexture(engine::TextureId texture) override {
        if (texture.IsValid() && static_cast<size_t>(texture.index) < live.size())
            live[texture.index] = false;
    }
    bool SetSprite(std::string_view name, const engine::SpriteFrame& frame) override {
        sprites[std::string(name)] = frame;
        return true;
    }

    // A width x height picture, every pixel (r, 0, 0, alpha).
    static engine::Bitmap Filled(int width, int height, uint8_t alpha, uint8_t r = 200) {
        engine::Bitmap b;
        b.width = width;
        b.height = height;
        b.rgba.resize(static_cast<size_t>(width) * height * 4);
        for (size_t i = 0; i < b.rgba.size(); i += 4) {
            b.rgba[i] = r;
            b.rgba[i + 3] = alpha;
        }
        return b;
    }

    engine::Bitmap screen;
    std::vector<CameraCapture> captures;
    std::vector<std::pair<int, int>> textureSizes;  // width, height of each texture made
    std::vector<bool> live;
    std::map<std::string, engine::SpriteFrame, std::less<>> sprites;
};

}  // namespace vf::test
