#pragma once

#include <memory>

#include "engine/render3d/RgbaTexture.h"
#include "engine/ui/RawImage.h"
#include "games/RhythmField.h"

namespace Gigglewick {

class RhythmGame;

/// Shows a rhythm game's play field in its rectangle (full screen behind the play screen's UI).
/// The 3D picture is drawn when the UI draws this image, at the rectangle's size in pixels
/// times `resolutionScale`, on the app's worker pool when there is one; a run that draws no
/// frames (headless) pays only for the trail's sampling. Takes no pointer input.
class RhythmFieldView : public Engine::RawImage {
    GW_COMPONENT(RhythmFieldView, Engine::RawImage)
public:
    RhythmFieldView();

    void SetGame(RhythmGame* game);
    RhythmGame* Game() const { return _game.Get(); }
    /// The last picture drawn (empty before the first).
    const Engine::RgbaTexture& Picture() const { return *_picture; }
    /// Draws the field now at `width` × `height`, as a UI draw would.
    void RenderNow(int width, int height);

    void Draw(Engine::UiDrawContext& context) override;
    void Reflect(Engine::FieldVisitor& v) override;

    float resolutionScale = 1;

protected:
    void LateUpdate() override;

private:
    Engine::Handle<RhythmGame> _game;
    RhythmField _field;
    std::shared_ptr<Engine::RgbaTexture> _picture = std::make_shared<Engine::RgbaTexture>();
    uint64_t _version = 0;
};

}  // namespace Gigglewick
