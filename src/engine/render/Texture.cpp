/*
 * Destroys a texture's SDL handles, unless the renderer that owned them is already gone.
 */
#include "engine/render/Texture.h"

#include <SDL.h>

namespace Engine {

Texture::~Texture() {
    if (_owner.expired()) {
        return;
    }
    if (_texture) {
        SDL_DestroyTexture(_texture);
    }
    if (_resolved) {
        SDL_DestroyTexture(_resolved);
    }
}

}  // namespace Engine
