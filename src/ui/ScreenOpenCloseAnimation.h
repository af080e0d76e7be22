#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "ui/AuthoredEase.h"
#include "ui/IUIPartCloseDelay.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
}  // namespace Engine

namespace Velvik::Core::Services::UI {

/// The opening and closing of a screen or popup (on its object or a descendant): up to four
/// channels, anchored position, rotation, scale and group opacity. Opening jumps each used
/// channel to its value and tweens back to the authored layout, so the layout is the end state;
/// closing tweens from where things are to the values. The close delay is the longest close
/// duration, used channel or not.
class ScreenOpenCloseAnimation : public Engine::Component, public IUIPartCloseDelay {
    GW_COMPONENT(ScreenOpenCloseAnimation, Engine::Component)
public:
    struct AnimationValues {
        bool use = false;
        /// Seconds.
        float duration = 0;
        AuthoredEase ease;
        void Reflect(Engine::FieldVisitor& v);
    };
    /// A position uses x and y; a rotation is Euler degrees; a scale is per axis.
    struct VectorValueAnimation : AnimationValues {
        Engine::Vector3 value;
        void Reflect(Engine::FieldVisitor& v);
    };
    /// An opacity, 0..1.
    struct FloatValueAnimation : AnimationValues {
        float value = 0;
        void Reflect(Engine::FieldVisitor& v);
    };
    struct AnimationValuesList {
        VectorValueAnimation anchoredPosition;
        VectorValueAnimation rotation;
        VectorValueAnimation scale;
        FloatValueAnimation alpha;
        void Reflect(Engine::FieldVisitor& v);
    };

    void PlayOpenAnimation();
    void PlayCloseAnimation();
    float GetDelay() override;

    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::CanvasGroup* Group();
    Engine::RectTransform* Rect();

    AnimationValuesList _openAnimation;
    AnimationValuesList _closeAnimation;
    Engine::Handle<Engine::CanvasGroup> _canvasGroup;
    Engine::Handle<Engine::RectTransform> _rect;
};

}  // namespace Velvik::Core::Services::UI
