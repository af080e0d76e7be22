#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/AlphaMode.h"
#include "engine/render/RectInt.h"

struct SDL_Texture;

namespace Engine {

/// A GPU (or, headless, software) texture owned by one Renderer2D. Shared by sprites, text
/// layouts and caches through std::shared_ptr.
/// NOTE: A texture that outlives its renderer is inert: the renderer frees every SDL texture
/// when it goes, and the destructor here then does nothing.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    int Width() const { return _width; }
    int Height() const { return _height; }
    /// The alpha mode of the content the caller gives (and a render target holds).
    AlphaMode Content() const { return _content; }
    bool IsRenderTarget() const { return _target; }
    SDL_Texture* Native() const { return _texture; }

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

private:
    friend class Renderer2D;
    Texture() = default;

    SDL_Texture* _texture = nullptr;
    int _width = 0, _height = 0;
    AlphaMode _content = AlphaMode::Straight;
    /// The alpha mode of the texels SDL holds: a premultiplied upload is converted to straight
    /// where the renderer cannot blend premultiplied texels (the software renderer).
    AlphaMode _stored = AlphaMode::Straight;
    bool _target = false;
    /// Who it is and which content it holds, for telling frames apart (damage-only drawing):
    /// ids are never reused, and every upload or render into it counts a new version.
    uint64_t _id = 0;
    uint64_t _version = 0;
    /// The texels that are not fully transparent, as of the last upload; the whole texture
    /// where that is not known (loaded images, render targets).
    RectInt _visible;
    /// Software renderer only: a straight-alpha copy of a render target, refreshed when dirty.
    mutable SDL_Texture* _resolved = nullptr;
    mutable bool _dirty = false;
    std::weak_ptr<void> _owner;
};

}  // namespace Engine
