#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/tween/Easing.h"

namespace Velvik::Core::Services::UI {

/// An easing curve as content writes it: a Penner name ("out-back", "Linear") or the curve's
/// number. A name the tweens do not know is an error and leaves the default.
struct AuthoredEase {
    Engine::Ease value = Engine::Ease::Linear;
    bool operator==(const AuthoredEase&) const = default;
};

}  // namespace Velvik::Core::Services::UI

namespace Engine {

template <>
struct FieldCodec<Velvik::Core::Services::UI::AuthoredEase> {
    static void Read(const nlohmann::json& j, Velvik::Core::Services::UI::AuthoredEase& v,
                     CodecContext& ctx);
    static nlohmann::ordered_json Write(const Velvik::Core::Services::UI::AuthoredEase& v);
};

}  // namespace Engine
