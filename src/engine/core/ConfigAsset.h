#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"

namespace Engine {

/// A configuration asset: a JSON file of authored values read through the class's Reflect
/// function, loaded once per key and shared for the whole run. Its name is the file's stem.
class ConfigAsset {
public:
    virtual ~ConfigAsset() = default;
    virtual void Reflect(FieldVisitor& visitor) = 0;
    const std::string& AssetName() const { return _name; }
    const std::string& Key() const { return _key; }

    /// The shared instance for a key; null (errors reported into `ctx`) when it cannot load.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& key, CodecContext& ctx) {
        return std::dynamic_pointer_cast<T>(LoadShared(
            key, [] { return std::shared_ptr<ConfigAsset>(std::make_shared<T>()); }, ctx));
    }
    template <class T>
    static std::shared_ptr<T> Load(const std::string& key);
    static void ClearCache();

private:
    static std::shared_ptr<ConfigAsset> LoadShared(
        const std::string& key, const std::function<std::shared_ptr<ConfigAsset>()>& make,
        CodecContext& ctx);
    std::string _name;
    std::string _key;
};

/// A field that refers to another asset by key: a configuration asset (loaded with the object
/// that refers to it) or a template (parsed and cached). Empty when the field is not set.
template <class T>
struct AssetRef {
    std::string key;
    std::shared_ptr<T> asset;
    T* Get() const { return asset.get(); }
    T* operator->() const { return asset.get(); }
    explicit operator bool() const { return asset != nullptr; }
};

template <class T>
struct FieldCodec<AssetRef<T>> {
    static void Read(const nlohmann::json& j, AssetRef<T>& v, CodecContext& ctx) {
        v = {};
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
            return;
        }
        if (!j.is_string()) {
            ctx.Error("expected an asset key, found " + std::string(j.type_name()));
            return;
        }
        v.key = j.get<std::string>();
        if constexpr (std::is_base_of_v<ConfigAsset, T>) {
            v.asset = ConfigAsset::Load<T>(v.key, ctx);
        } else {
            static_assert(std::is_same_v<T, const TemplateAsset>,
                          "AssetRef holds configuration assets or templates");
            v.asset = Prefab::Get(v.key);
            if (!v.asset) {
                ctx.Error("template \"" + v.key + "\" not found");
            }
        }
    }
    static nlohmann::ordered_json Write(const AssetRef<T>& v) { return v.key; }
};

template <class T>
std::shared_ptr<T> ConfigAsset::Load(const std::string& key) {
    CodecContext ctx;
    auto asset = Load<T>(key, ctx);
    for (const auto& e : ctx.errors) {
        Log::Error(e);
    }
    return asset;
}

}  // namespace Engine
