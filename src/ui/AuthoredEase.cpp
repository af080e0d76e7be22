/*
 * Converts an easing curve between JSON and its enum value. Reading accepts a name or an integer
 * and writing gives the name, so a curve authored as a number is saved as text. Input that fails
 * is reported through the context and leaves the target value as it was.
 */
#include "ui/AuthoredEase.h"

#include <string>

namespace Engine {

void FieldCodec<Velvik::Core::Services::UI::AuthoredEase>::Read(
    const nlohmann::json& j, Velvik::Core::Services::UI::AuthoredEase& v, CodecContext& ctx) {
    if (j.is_string()) {
        if (auto ease = Easing::Parse(j.get<std::string>())) {
            v.value = *ease;
        } else {
            ctx.Error("unknown easing curve \"" + j.get<std::string>() + "\"");
        }
        return;
    }
    if (j.is_number_integer()) {
        const long long n = j.get<long long>();
        // The range is checked before the cast, so -1 or a number past OutBounce never becomes an
        // Ease.
        if (n >= 0 && n <= static_cast<long long>(Ease::OutBounce)) {
            v.value = static_cast<Ease>(n);
        } else {
            ctx.Error("easing curve number " + std::to_string(n) + " out of range");
        }
        return;
    }
    ctx.Error("expected an easing curve name, found " + std::string(j.type_name()));
}

nlohmann::ordered_json FieldCodec<Velvik::Core::Services::UI::AuthoredEase>::Write(
    const Velvik::Core::Services::UI::AuthoredEase& v) {
    return std::string(Easing::Name(v.value));
}

}  // namespace Engine
