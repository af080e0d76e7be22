#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class GameObject;
class Component;

/// Where a read is happening (for error messages) and how references resolve.
struct CodecContext {
    std::string file;
    std::string objectPath;
    std::vector<std::string> fieldPath;
    bool strict = true;
    std::vector<std::string> errors;
    /// For records read back from outside (saved data): a field that fails to read keeps the
    /// value it had (its default) and its error moves to `repairs`, so one bad field never
    /// costs the whole record.
    bool keepBadFieldsDefault = false;
    std::vector<std::string> repairs;
    /// Object references are resolved after the whole tree exists; readers queue them here.
    std::vector<std::function<void()>> fixups;
    /// Resolves "Child/Path" (relative to the template root) to an object; set by the loader.
    std::function<GameObject*(const std::string&)> resolveObject;

    void PushField(const std::string& name) { fieldPath.push_back(name); }
    void PopField() { fieldPath.pop_back(); }
    std::string Where() const;
    void Error(const std::string& message);
};

/// The key of an asset under the content root, checked to exist by content validation.
struct AssetKey {
    std::string key;
    bool Empty() const { return key.empty(); }
    bool operator==(const AssetKey&) const = default;
};

template <class T>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static void Read(const nlohmann::json& j, bool& v, CodecContext& ctx);
    static nlohmann::ordered_json Write(bool v) { return v; }
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct FieldCodec<T> {
    static void Read(const nlohmann::json& j, T& v, CodecContext& ctx) {
        if (j.is_number_integer() || j.is_number_unsigned()) {
            // Values outside T are refused, not wrapped.
            bool fits =
                j.is_number_unsigned()
                    ? j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max())
                    : j.get<int64_t>() >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                          (j.get<int64_t>() < 0 ||
                           static_cast<uint64_t>(j.get<int64_t>()) <=
                               static_cast<uint64_t>(std::numeric_limits<T>::max()));
            if (fits) {
                v = j.get<T>();
            } else {
                ctx.Error("integer " + j.dump() + " is out of range");
            }
        } else if (j.is_number_float() && !ctx.strict) {
            double d = j.get<double>();
            // max() + 1 is a power of two, exact as a double; max() itself may round up to it.
            const double above = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
            if (std::isfinite(d) && d >= static_cast<double>(std::numeric_limits<T>::min()) &&
                d < above) {
                v = static_cast<T>(d);
            } else {
                ctx.Error("number " + j.dump() + " is out of range");
            }
        } else {
            ctx.Error("expected an integer, found " + std::string(j.type_name()));
        }
    }
    static nlohmann::ordered_json Write(T v) { return v; }
};

template <class T>
requires std::is_floating_point_v<T>
struct FieldCodec<T> {
    static void Read(const nlohmann::json& j, T& v, CodecContext& ctx) {
        if (!j.is_number()) {
            ctx.Error("expected a number, found " + std::string(j.type_name()));
            return;
        }
        const double d = j.get<double>();
        if (!std::isfinite(d) ||
            std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
            ctx.Error("number " + j.dump() + " is out of range");
            return;
        }
        v = static_cast<T>(d);
    }
    /// JSON has no infinity or NaN (they would be written as null and refused on reading):
    /// they are stored as the nearest value the reader takes.
    static nlohmann::ordered_json Write(T v) {
        if (std::isnan(v)) {
            return T(0);
        }
        if (std::isinf(v)) {
            return v > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::lowest();
        }
        return v;
    }
};

template <class T>
requires std::is_enum_v<T>
struct FieldCodec<T> {
    static void Read(const nlohmann::json& j, T& v, CodecContext& ctx) {
        if (!j.is_number_integer() && !j.is_number_unsigned()) {
            ctx.Error("expected an enumeration value (integer), found " +
                      std::string(j.type_name()));
            return;
        }
        using U = std::underlying_type_t<T>;
        const size_t before = ctx.errors.size();
        U raw{};
        FieldCodec<U>::Read(j, raw, ctx);
        if (ctx.errors.size() != before) {
            return;
        }
        // An enumeration that declares `IsDefined(T)` (found by ADL) refuses other values.
        if constexpr (requires(T t) { IsDefined(t); }) {
            if (!IsDefined(static_cast<T>(raw))) {
                ctx.Error("unknown value " + j.dump());
                return;
            }
        }
        v = static_cast<T>(raw);
    }
    static nlohmann::ordered_json Write(T v) { return static_cast<std::underlying_type_t<T>>(v); }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const nlohmann::json& j, std::string& v, CodecContext& ctx);
    static nlohmann::ordered_json Write(const std::string& v) { return v; }
};

template <>
struct FieldCodec<AssetKey> {
    static void Read(const nlohmann::json& j, AssetKey& v, CodecContext& ctx);
    static nlohmann::ordered_json Write(const AssetKey& v) { return v.key; }
};

template <>
struct FieldCodec<Vector2> {
    static void Read(const nlohmann::json& j, Vector2& v, CodecContext& ctx);
    static nlohmann::ordered_json Write(Vector2 v) { return {v.x, v.y}; }
};

template <>
struct FieldCodec<Vector3> {
    static void Read(const nlohmann::json& j, Vector3& v, CodecContext& ctx);
    static nlohmann::ordered_json Write(Vector3 v) { return {v.x, v.y, v.z}; }
};

/// Colours read as "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] with channels 0..1.
template <>
struct FieldCodec<Color> {
    static void Read(const nlohmann::json& j, Color& v, CodecContext& ctx);
    static nlohmann::ordered_json Write(Color v) { return {v.r, v.g, v.b, v.a}; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const nlohmann::json& j, std::vector<T>& v, CodecContext& ctx) {
        if (!j.is_array()) {
            ctx.Error("expected an array, found " + std::string(j.type_name()));
            return;
        }
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.PushField("[" + std::to_string(i) + "]");
            FieldCodec<T>::Read(j[i], v[i], ctx);
            ctx.PopField();
        }
    }
    static nlohmann::ordered_json Write(const std::vector<T>& v) {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const T& item : v) {
            out.push_back(FieldCodec<T>::Write(item));
        }
        return out;
    }
};

/// Components of objects inside the same template are written "Path/To/Object" (the first
/// component of the field's class on it); "." is the template's root.
void ResolveReference(const std::string& path, CodecContext& ctx,
                      const std::function<bool(GameObject*)>& assign);

template <class T>
struct FieldCodec<Handle<T>> {
    static void Read(const nlohmann::json& j, Handle<T>& v, CodecContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) {
            ctx.Error("expected an object path, found " + std::string(j.type_name()));
            return;
        }
        Handle<T>* slot = &v;
        ResolveReference(j.get<std::string>(), ctx, [slot](GameObject* object) -> bool {
            if constexpr (std::is_same_v<T, GameObject>) {
                *slot = object;
                return true;
            } else {
                T* found = object->template GetComponent<T>();
                *slot = found;
                return found != nullptr;
            }
        });
    }
    static nlohmann::ordered_json Write(const Handle<T>& v) {
        return v ? nlohmann::ordered_json(v->Name()) : nlohmann::ordered_json();
    }
};

}  // namespace Engine
