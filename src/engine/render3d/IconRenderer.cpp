#include "engine/render3d/IconRenderer.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "engine/render3d/IconRasterizer.h"

namespace Engine {

namespace {

// A rasteriser's buffers stay as big as the largest picture it drew. Kept one per thread, every
// thread of the pool grew in turn to the largest live icon (about 18 MB each for a big model
// screen), so memory crept up over a long session. Rasterisers are lent out instead: a picture
// takes the smallest idle one it fits in, and a much bigger one is left for big pictures, so
// only as many grow big as there are big pictures drawn at once.
struct Shelf {
    std::mutex mutex;
    std::vector<std::unique_ptr<IconRasterizer>> idle;
};

Shelf& Rasterizers() {
    static Shelf shelf;
    return shelf;
}

class Loan {
public:
    explicit Loan(int width, int height) {
        const size_t pixels = static_cast<size_t>(width) * height;
        // Growing a rasteriser up to this size costs little; past it a big one is kept back.
        constexpr size_t kSmall = 256 * 256;
        Shelf& shelf = Rasterizers();
        std::lock_guard lock(shelf.mutex);
        auto& idle = shelf.idle;
        auto fits = idle.end(), smaller = idle.end();
        for (auto it = idle.begin(); it != idle.end(); ++it) {
            const size_t capacity = (*it)->PixelCapacity();
            if (capacity >= pixels) {
                if (fits == idle.end() || capacity < (*fits)->PixelCapacity()) {
                    fits = it;
                }
            } else if (smaller == idle.end() || capacity > (*smaller)->PixelCapacity()) {
                smaller = it;
            }
        }
        auto pick = fits;
        if (pick == idle.end() ||
            (smaller != idle.end() && (*fits)->PixelCapacity() > 2 * std::max(pixels, kSmall))) {
            pick = smaller;
        }
        if (pick == idle.end()) {
            _rasterizer = std::make_unique<IconRasterizer>();
        } else {
            _rasterizer = std::move(*pick);
            idle.erase(pick);
        }
    }
    ~Loan() {
        Shelf& shelf = Rasterizers();
        std::lock_guard lock(shelf.mutex);
        shelf.idle.push_back(std::move(_rasterizer));
    }
    Loan(const Loan&) = delete;
    Loan& operator=(const Loan&) = delete;
    IconRasterizer* operator->() const { return _rasterizer.get(); }

private:
    std::unique_ptr<IconRasterizer> _rasterizer;
};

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
    Loan(width, height)->Render(instance, target, width, height);
    target.contentHash = hash;
    return true;
}

void IconRenderer::ForceRender(const IconInstance& instance, RgbaTexture& target, int width,
                               int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    Loan(width, height)->Render(instance, target, width, height);
    target.contentHash = TargetHash(instance, target, width, height);
}

std::vector<size_t> IconRenderer::RasterizerCapacities() {
    Shelf& shelf = Rasterizers();
    std::lock_guard lock(shelf.mutex);
    std::vector<size_t> capacities;
    for (const auto& rasterizer : shelf.idle) {
        capacities.push_back(rasterizer->PixelCapacity());
    }
    return capacities;
}

}  // namespace Engine
