#pragma once

#include <optional>
#include <string_view>

namespace Engine {

/// The Penner easing curves. Every curve maps 0 to 0 and 1 to 1; the Back curves overshoot
/// (InBack dips below 0, OutBack rises above 1), OutElastic and OutBounce settle on 1.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutSine,
    InOutCubic,
    InBack,
    OutBack,
    OutCubic,
    OutElastic,
    OutBounce,
};

/// Evaluation and naming of the curves.
class Easing {
public:
    /// The curve a tween uses when none is named.
    static constexpr Ease Default = Ease::OutQuad;

    /// The eased value at `t`, which is clamped to 0..1 first.
    static float Evaluate(Ease ease, float t);

    /// "OutBack". Parse accepts that spelling and the authored forms "out-back", "out_back",
    /// "outback" in any case; it gives nothing for an unknown name.
    static std::string_view Name(Ease ease);
    static std::optional<Ease> Parse(std::string_view name);
};

}  // namespace Engine
