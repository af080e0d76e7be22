#include "games/RhythmFieldView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/render3d/IconFrameBatch.h"
#include "engine/ui/UiDrawContext.h"
#include "games/RhythmGame.h"

namespace Gigglewick {

GW_REGISTER_COMPONENT(RhythmFieldView)

RhythmFieldView::RhythmFieldView() {
    // The play screen's drags must reach the screen, not stop here.
    _raycastTarget = false;
}

void RhythmFieldView::Reflect(Engine::FieldVisitor& v) {
    RawImage::Reflect(v);
    v.Field("resolutionScale", resolutionScale);
}

void RhythmFieldView::SetGame(RhythmGame* game) {
    if (game != _game.Get()) {
        _field = RhythmField();  // a new run starts without the old one's trail
    }
    _game = game;
}

void RhythmFieldView::LateUpdate() {
    if (RhythmGame* game = _game.Get()) {
        _field.Advance(*game);
    }
}

void RhythmFieldView::RenderNow(int width, int height) {
    RhythmGame* game = _game.Get();
    if (!game) {
        return;
    }
    Engine::IconFrameBatch* batch = Engine::IconFrameBatch::Current();
    _field.Render(*game, *_picture, width, height, batch ? &batch->Pool() : nullptr);
    SetSharedPixels(std::shared_ptr<const std::vector<uint8_t>>(_picture, &_picture->pixels),
                    _picture->width, _picture->height, Engine::AlphaMode::Premultiplied,
                    ++_version);
}

void RhythmFieldView::Draw(Engine::UiDrawContext& context) {
    const Engine::Rect bounds = Engine::UiDrawContext::ScreenBounds(GetRectTransform());
    const float scale = std::clamp(resolutionScale, 0.05f, 1.0f);
    const int w = static_cast<int>(std::lround(bounds.w * scale));
    const int h = static_cast<int>(std::lround(bounds.h * scale));
    if (w > 0 && h > 0) {
        RenderNow(w, h);
    }
    if (!_game || _version == 0) {
        return;  // no game (yet, or any more): nothing to show, not even the last picture
    }
    RawImage::Draw(context);
}

}  // namespace Gigglewick
