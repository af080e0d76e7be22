/*
 * Reads a whole image file into memory, rejects it early if it is empty or a PNG with a bad header
 * or size, and then lets SDL_image decode it. Failures return null with a message that names the
 * path.
 */
#include "engine/render/ImageLoader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>

#include "engine/core/RegularFile.h"

namespace Engine {
namespace {

// The bytes are widened before the shift, as a byte of 128 or more shifted by 24 would not fit an
// int. Bytes 0, 0, 16, 0 give 4096.
uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

std::string SideError(long long width, long long height) {
    return "its size " + std::to_string(width) + " x " + std::to_string(height) +
           " exceeds the limit of " + std::to_string(ImageLoader::kMaxSide) + " x " +
           std::to_string(ImageLoader::kMaxSide);
}

}  // namespace

SDL_Surface* ImageLoader::Load(const std::filesystem::path& path, std::string& error) {
    auto bytes = RegularFile::Read(path, kMaxFileBytes, error);
    if (!bytes) {
        return nullptr;
    }
    if (bytes->empty()) {
        error = "\"" + path.string() + "\": the file is empty";
        return nullptr;
    }
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes->data());
    if (bytes->size() >= 8 && std::equal(kPng, kPng + 8, data)) {
        // The first chunk is IHDR: length, type, width, height.
        if (bytes->size() < 24 || std::string_view(bytes->data() + 12, 4) != "IHDR") {
            error = "\"" + path.string() + "\": a PNG without its header";
            return nullptr;
        }
        const uint32_t width = BigEndian32(data + 16);
        const uint32_t height = BigEndian32(data + 20);
        if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
            error = "\"" + path.string() + "\": " + SideError(width, height);
            return nullptr;
        }
    }
    // SDL reads the bytes in place, so the buffer must outlive the decoding. The 1 passed below
    // makes IMG_Load_RW close the stream, also on failure.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
        error = "\"" + path.string() + "\": cannot decode it (" + IMG_GetError() + ")";
        return nullptr;
    }
    // Other formats had no header check, so their size is checked once decoded.
    if (surface->w > kMaxSide || surface->h > kMaxSide) {
        error = "\"" + path.string() + "\": " + SideError(surface->w, surface->h);
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

}  // namespace Engine
