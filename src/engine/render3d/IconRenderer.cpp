#include "engine/render3d/IconRenderer.h"

#include <algorithm>

#include "engine/render3d/IconRasterizer.h"

namespace Engine {

namespace {

IconRasterizer& ThreadRasterizer() {
    thread_local IconRasterizer rasterizer;
    return rasterizer;
}

uint64_t TargetHash(const IconInstance& instance, const RgbaTexture& target, int w, int h) {
    uint64_t hash = instance.SceneHash();
    hash ^= (static_cast<uint64_t>(w) << 40) ^ (static_cast<uint64_t>(h) << 20) ^
            static_cast<uint64_t>(target.depthBits);
    return hash == 0 ? 1 : hash;
}

}  // namespace

bool IconRenderer::Render(const IconInstance& instance, RgbaTexture& target, Vector2 size) {
    return Render(instance, target, static_cast<int>(size.x), static_cast<int>(size.y));
}

bool IconRenderer::Render(const IconInstance& instance, RgbaTexture& target, int width,
                          int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    uint64_t hash = TargetHash(instance, target, width, height);
    if (target.contentHash == hash && target.width == width && target.height == height) {
        return false;
    }
    ThreadRasterizer().Render(instance, target, width, height);
    target.contentHash = hash;
    return true;
}

void IconRenderer::ForceRender(const IconInstance& instance, RgbaTexture& target, int width,
                               int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    ThreadRasterizer().Render(instance, target, width, height);
    target.contentHash = TargetHash(instance, target, width, height);
}

}  // namespace Engine
