#pragma once

namespace Engine {

/// How a texture's colour channels relate to its alpha. Straight is what PNG files and SDL_ttf
/// give; premultiplied is what render targets hold and what the model-icon rasteriser writes.
enum class AlphaMode { Straight, Premultiplied };

}  // namespace Engine
