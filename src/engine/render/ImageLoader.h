#pragma once

#include <filesystem>
#include <string>

struct SDL_Surface;

namespace Engine {

/// Decodes an image file into a surface for a texture. The file must be a regular file within
/// a size cap, and a PNG's dimensions are checked from its header before any pixel memory is
/// allocated, so a broken or hostile file is refused cheaply.
class ImageLoader {
public:
    /// Larger than any picture the app draws.
    static constexpr int kMaxSide = 4096;
    static constexpr size_t kMaxFileBytes = 32u << 20;

    /// The decoded surface (the caller frees it), or null with `error` set.
    static SDL_Surface* Load(const std::filesystem::path& path, std::string& error);
};

}  // namespace Engine
