/*
 * Drives a demo page on which each widget reports its last interaction in a label. Awake builds
 * the grid, paints the image, sets the first texts and subscribes to the widgets' events; after
 * that, taps, slider, dropdown, scroll and group changes arrive through those handlers. Update
 * polls what has to be watched frame by frame, the back key and the held button. The static text
 * functions do the formatting, and SetText is the one way to the labels outside the grid.
 */
#include "app/gallery/GalleryController.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Input.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

namespace Gigglewick::Shell {

GW_REGISTER_COMPONENT(GalleryController)

namespace {
constexpr int kRawSize = 96;
}

// Passes on the wired references and settings under their own names. The run-time state, such as
// the tap count, the hold time and the saved group alpha, is left out.
void GalleryController::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("_tapButton", _tapButton);
    v.Field("_tapLabel", _tapLabel);
    v.Field("_holdButton", _holdButton);
    v.Field("_holdLabel", _holdLabel);
    v.Field("_slider", _slider);
    v.Field("_sliderLabel", _sliderLabel);
    v.Field("_dropdown", _dropdown);
    v.Field("_dropdownLabel", _dropdownLabel);
    v.Field("_scroll", _scroll);
    v.Field("_scrollLabel", _scrollLabel);
    v.Field("_gridContent", _gridContent);
    v.Field("_cellTemplate", _cellTemplate);
    v.Field("_cellCount", _cellCount);
    v.Field("_groupToggle", _groupToggle);
    v.Field("_group", _group);
    v.Field("_dimmedAlpha", _dimmedAlpha);
    v.Field("_rawImage", _rawImage);
    v.Field("_backLabel", _backLabel);
}

std::string GalleryController::TapText(int taps) {
    return "Tapped " + std::to_string(taps) + (taps == 1 ? " time" : " times");
}

std::string GalleryController::HoldText(double seconds) {
    char text[48];
    std::snprintf(text, sizeof text, "Held %.1f s", seconds);
    return text;
}

// Rounds to the nearest percent where a plain cast would cut off: 0.456 gives 46%, not 45%.
std::string GalleryController::SliderText(float value) {
    return "Volume " + std::to_string(static_cast<int>(std::lround(value * 100))) + "%";
}

std::string GalleryController::ScrollText(float normalized) {
    // 0 % at the top of the grid, 100 % at its bottom, as a reader would count.
    const float down = std::clamp(1.0f - normalized, 0.0f, 1.0f);
    return "Scrolled " + std::to_string(static_cast<int>(std::lround(down * 100))) + "%";
}

std::string GalleryController::BackText(int presses) {
    return "Back key: " + std::to_string(presses);
}

// An unset label is skipped, so callers need no check of their own.
void GalleryController::SetText(Engine::Handle<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

void GalleryController::Awake() {
    FillGrid();
    PaintRawImage();
    SetText(_tapLabel, TapText(0));
    SetText(_holdLabel, "Hold me");
    SetText(_backLabel, BackText(0));
    if (_tapButton) {
        _tapButton->onClick.Add(this, [this] { SetText(_tapLabel, TapText(++_taps)); });
    }
    if (_slider) {
        SetText(_sliderLabel, SliderText(_slider->NormalizedValue()));
        // The event's value is ignored in favour of the normalized one, so the first text and
        // later ones use the same scale.
        _slider->onValueChanged.Add(
            this, [this](float) { SetText(_sliderLabel, SliderText(_slider->NormalizedValue())); });
    }
    if (_dropdown) {
        // Used for the first text and for each change. An index outside the options, as with an
        // empty list, leaves the label as it was.
        auto show = [this](int value) {
            const auto& options = _dropdown->Options();
            if (value >= 0 && value < static_cast<int>(options.size())) {
                SetText(_dropdownLabel, "Picked: " + options[static_cast<size_t>(value)].text);
            }
        };
        show(_dropdown->Value());
        _dropdown->onValueChanged.Add(this, show);
    }
    if (_scroll) {
        SetText(_scrollLabel, ScrollText(1));
        _scroll->onValueChanged.Add(
            this, [this](Engine::Vector2 p) { SetText(_scrollLabel, ScrollText(p.y)); });
    }
    if (_groupToggle && _group) {
        // Saved before the first click can dim the group; read inside the handler, it could pick
        // up the dimmed value and lose the original. The handler takes its on or off state from
        // the group itself, so there is no separate flag to keep in step.
        _groupAlpha = _group->Alpha();
        _groupToggle->onClick.Add(this, [this] {
            const bool on = !_group->Interactable();
            _group->SetInteractable(on);
            _group->SetAlpha(on ? _groupAlpha : _dimmedAlpha);
        });
    }
}

void GalleryController::Update() {
    // Comes before the early return below, so back presses count even without a hold button.
    if (Engine::Input::BackKeyDown()) {
        SetText(_backLabel, BackText(++_backPresses));
    }
    if (!_holdButton) {
        return;
    }
    // The press is measured in real time, so a held button reads the same at any time scale.
    if (_holdButton->IsPressed()) {
        // The first pressed frame sets the time to 0 and later ones add their delta, so time from
        // before the press is not counted. Four pressed frames of 0.5 s each read 0.0, 0.5, 1.0
        // and 1.5.
        _held = _holding ? _held + Engine::Time::UnscaledDeltaTime() : 0;
        _holding = true;
        SetText(_holdLabel, HoldText(_held));
    } else if (_holding) {
        // Clearing the flag makes the next press start from 0; until then the label keeps the
        // final time.
        _holding = false;
        SetText(_holdLabel, HoldText(_held));
    }
}

void GalleryController::FillGrid() {
    if (!_gridContent || _cellTemplate.Empty()) {
        return;
    }
    for (int i = 1; i <= _cellCount; ++i) {
        Engine::GameObject* cell =
            Engine::Prefab::Instantiate(_cellTemplate.key, _gridContent.Get());
        // Stops at the first failure, so a bad key logs one error and not one per cell. Cells
        // already built stay.
        if (!cell) {
            Engine::Log::Error("Gallery: cannot build cell " + _cellTemplate.key, this);
            return;
        }
        cell->SetName("Cell " + std::to_string(i));
        if (auto* label = cell->GetComponentInChildren<Engine::TextLabel>()) {
            label->SetText(std::to_string(i));
        }
    }
}

void GalleryController::PaintRawImage() {
    if (!_rawImage) {
        return;
    }
    // A hue sweep across, darkening downwards: pixels made on the CPU, as the model icons are.
    std::vector<uint8_t> rgba(static_cast<size_t>(kRawSize * kRawSize * 4));
    for (int y = 0; y < kRawSize; ++y) {
        for (int x = 0; x < kRawSize; ++x) {
            // Dividing by the width keeps hue below 1: it runs from 0 to 95/96, so the last column
            // does not repeat the red of the first. Brightness falls from 1.0 in row 0 to about
            // 0.31 in row 95.
            const float h = static_cast<float>(x) / kRawSize;
            const float v = 1.0f - 0.7f * static_cast<float>(y) / kRawSize;
            const Engine::Color c = Engine::Color::HSVToRGB(h, 0.85f, v);
            // Rows are packed without padding at four bytes a pixel: x 2, y 1 starts at byte (96 +
            // 2) * 4 = 392.
            uint8_t* p = &rgba[static_cast<size_t>((y * kRawSize + x) * 4)];
            p[0] = static_cast<uint8_t>(std::lround(c.r * 255));
            p[1] = static_cast<uint8_t>(std::lround(c.g * 255));
            p[2] = static_cast<uint8_t>(std::lround(c.b * 255));
            p[3] = 255;
        }
    }
    _rawImage->SetPixels(kRawSize, kRawSize, rgba.data(), Engine::AlphaMode::Straight);
}

}  // namespace Gigglewick::Shell
