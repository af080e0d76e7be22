#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render3d/Model.h"

namespace Engine {

/// Reads authored model JSON (the format is described in docs/render3d.md). Bad input gives a
/// null model, a message naming the file and the place of the fault (also logged as an error),
/// and never an exception.
class ModelLoader {
public:
    static std::shared_ptr<const Model> Parse(std::string_view json, std::string_view sourceName,
                                              std::string* error = nullptr);
    static std::shared_ptr<const Model> LoadFile(const std::filesystem::path& path,
                                                 std::string* error = nullptr);

    /// Limits far above any authored model (the largest has 32 parts and a few thousand
    /// triangles), so that a broken or hostile file cannot stall the icon rasteriser.
    static constexpr size_t kMaxParts = 256;
    static constexpr size_t kMaxTriangles = 60000;
    static constexpr size_t kMaxFileBytes = 1u << 20;
};

}  // namespace Engine
