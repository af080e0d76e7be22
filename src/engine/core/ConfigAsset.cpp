/*
 * Loads each configuration asset once per key and shares the instance from a cache that lasts
 * until ClearCache. A file that cannot be read or is not a JSON object is not cached, so the next
 * request tries again.
 */
#include "engine/core/ConfigAsset.h"

#include <filesystem>

#include "engine/core/Content.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {
std::map<std::string, std::shared_ptr<ConfigAsset>>& Cache() {
    static std::map<std::string, std::shared_ptr<ConfigAsset>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<ConfigAsset> ConfigAsset::LoadShared(
    const std::string& key, const std::function<std::shared_ptr<ConfigAsset>()>& make,
    CodecContext& ctx) {
    if (auto it = Cache().find(key); it != Cache().end()) {
        return it->second;
    }
    std::string error;
    // 4u << 20 is 4,194,304 bytes, a tighter limit than ReadText's default.
    auto text = Content::ReadText(key, &error, 4u << 20);
    if (!text) {
        ctx.Error(error);
        return nullptr;
    }
    nlohmann::json data = nlohmann::json::parse(*text, nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
        ctx.Error("configuration asset \"" + key + "\" is not a JSON object");
        return nullptr;
    }
    std::shared_ptr<ConfigAsset> asset = make();
    asset->_key = key;
    asset->_name = std::filesystem::path(key).stem().string();
    // Cached before reading, so assets that refer to each other terminate.
    Cache()[key] = asset;
    // A separate context makes errors name this asset's file and fields; they are then appended to
    // the caller's list.
    CodecContext inner;
    inner.file = key;
    inner.objectPath = asset->_name;
    FieldVisitor reader = FieldVisitor::Reader(data, inner, true);
    asset->Reflect(reader);
    reader.ReportUnknown({"type"});
    ctx.errors.insert(ctx.errors.end(), inner.errors.begin(), inner.errors.end());
    return asset;
}

void ConfigAsset::ClearCache() {
    Cache().clear();
}

}  // namespace Engine
