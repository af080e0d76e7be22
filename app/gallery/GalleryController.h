#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

namespace Engine {
class Button;
class CanvasGroup;
class Dropdown;
class RawImage;
class ScrollRect;
class Slider;
class TextLabel;
}  // namespace Engine

namespace Gigglewick::Shell {

/// The UI gallery's wiring (`--gallery`): every widget the engine has, each with a label that
/// tells what the last interaction did, so scenario tests and a person at the window see the
/// same thing. It numbers the grid's cells, paints the raw image's pixels, counts taps, hold
/// time and back presses, and shows the slider, dropdown and scroll positions.
class GalleryController : public Engine::Component {
    GW_COMPONENT(GalleryController, Engine::Component)
public:
    void Reflect(Engine::FieldVisitor& v) override;

    /// The label texts, in one place so tests and the gallery agree.
    static std::string TapText(int taps);
    static std::string HoldText(double seconds);
    static std::string SliderText(float value);
    static std::string ScrollText(float normalized);
    static std::string BackText(int presses);

protected:
    void Awake() override;
    void Update() override;

private:
    void FillGrid();
    void PaintRawImage();
    void SetText(Engine::Handle<Engine::TextLabel>& label, const std::string& text);

    Engine::Handle<Engine::Button> _tapButton;
    Engine::Handle<Engine::TextLabel> _tapLabel;
    Engine::Handle<Engine::Button> _holdButton;
    Engine::Handle<Engine::TextLabel> _holdLabel;
    Engine::Handle<Engine::Slider> _slider;
    Engine::Handle<Engine::TextLabel> _sliderLabel;
    Engine::Handle<Engine::Dropdown> _dropdown;
    Engine::Handle<Engine::TextLabel> _dropdownLabel;
    Engine::Handle<Engine::ScrollRect> _scroll;
    Engine::Handle<Engine::TextLabel> _scrollLabel;
    Engine::Handle<Engine::GameObject> _gridContent;
    Engine::AssetKey _cellTemplate;
    int _cellCount = 0;
    Engine::Handle<Engine::Button> _groupToggle;
    Engine::Handle<Engine::CanvasGroup> _group;
    /// The group's alpha while the toggle has switched it off.
    float _dimmedAlpha = 0.2f;
    Engine::Handle<Engine::RawImage> _rawImage;
    Engine::Handle<Engine::TextLabel> _backLabel;

    float _groupAlpha = 1;
    int _taps = 0;
    int _backPresses = 0;
    double _held = 0;
    bool _holding = false;
};

}  // namespace Gigglewick::Shell
