#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Border.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/QuadParams.h"
#include "engine/render/Rect.h"
#include "engine/render/RectInt.h"
#include "engine/render/Texture.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;

namespace Engine {

/// The 2D drawing layer over SDL_Renderer. One renderer draws either into a window
/// (accelerated, vsync) or, headless, into an offscreen RGBA surface through SDL's software
/// renderer; both get the same calls, so a headless screenshot is the window's picture.
///
/// Blending follows the content's alpha mode: straight textures blend with SDL's BLEND mode,
/// premultiplied ones (render targets, raw icon buffers) with a custom ONE / ONE_MINUS_SRC_ALPHA
/// mode. The software renderer has no custom modes, so there premultiplied texels are turned
/// back into straight ones (on upload, or when a render target is first drawn after changing).
/// Main thread only.
class Renderer2D {
public:
    /// Counters of the current frame, reset by Clear().
    struct FrameStats {
        int drawCalls = 0;
        int culled = 0;
        /// Damage-only window frames: the pixels drawn again, and whether there was anything
        /// new to present.
        long long redrawnPixels = 0;
        bool presented = false;
    };

    /// A resizable window of `width` x `height` pixels. Null (and an error logged) when no
    /// window or renderer can be made.
    static std::unique_ptr<Renderer2D> CreateWindowed(const std::string& title, int width = 540,
                                                      int height = 960, bool vsync = true);
    /// An offscreen software renderer; needs no display.
    static std::unique_ptr<Renderer2D> CreateHeadless(int width, int height);
    ~Renderer2D();
    Renderer2D(const Renderer2D&) = delete;
    Renderer2D& operator=(const Renderer2D&) = delete;

    /// Size in pixels of the screen (the window's drawable size, or the offscreen surface).
    int Width() const;
    int Height() const;
    bool IsHeadless() const { return _surface != nullptr; }
    bool BlendsPremultiplied() const { return _premultipliedBlend; }
    SDL_Renderer* Native() const { return _renderer; }
    SDL_Window* Window() const { return _window; }

    /// Starts a frame on the screen: clears it, the clip stack and the frame's counters.
    void Clear(Color color);
    void Present();

    /// Window only (with premultiplied blending): each frame draws again only where it differs
    /// from the last one. The frame's screen draws are recorded instead of drawn; Present (or
    /// reading the pixels) compares them with the previous frame's, draws the changed
    /// rectangles into a picture of the screen kept between frames, copies that to the screen
    /// and presents it, or presents nothing when nothing changed. Draws into render targets
    /// happen at once as usual.
    /// NOTE: a texture drawn to the screen is held until the frame is presented, but its content
    /// must not change in between: an upload after its draw would show in its place.
    void SetDamageOnly(bool on);
    bool DamageOnly() const { return _damageOnly; }
    /// Shows the given rectangles (screen pixels, top-left origin) of the screen's back buffer
    /// on the window and leaves the back buffer as it is.
    using PartialPresenter = std::function<void(const std::vector<RectInt>&)>;
    /// With a partial presenter, damage-only frames draw their changed rectangles straight into
    /// the screen's back buffer, which is never swapped and so still holds the last frame, and
    /// Present hands just those rectangles to the presenter: no kept picture to copy, no whole
    /// screen to present. An empty function goes back to the kept picture.
    void SetPartialPresent(PartialPresenter presenter);
    bool PresentsPartially() const { return static_cast<bool>(_partial); }
    /// The next frame is drawn whole (the window was uncovered, resized, or lost its targets).
    void Invalidate() { _fullDamage = true; }
    const FrameStats& Stats() const { return _stats; }

    /// Loads a PNG (or any format SDL_image reads). Null with an error logged on failure.
    std::shared_ptr<Texture> LoadTexture(const std::string& path);
    /// A texture from RGBA8 rows (`pitch` bytes apart; 0 means tightly packed).
    std::shared_ptr<Texture> CreateTexture(int width, int height, AlphaMode content,
                                           const uint8_t* rgba = nullptr, int pitch = 0);
    /// Replaces a texture's texels with RGBA8 rows in the texture's content alpha mode.
    bool UpdateTexture(Texture& texture, const uint8_t* rgba, int pitch = 0);
    /// A texture to draw into; its content is premultiplied.
    std::shared_ptr<Texture> CreateRenderTarget(int width, int height);
    /// Draws go into `target` until the matching pop; the target starts with its old content
    /// (call Clear-like `ClearTarget` to empty it). Each target has its own clip stack.
    void PushRenderTarget(Texture& target);
    void PopRenderTarget();
    /// Clears the current target (screen or render target) without ending the frame.
    void ClearTarget(Color color);

    void DrawQuad(const Texture& texture, const QuadParams& params);
    /// A 9-slice: corners keep their size (texel border x `borderScale`), edges stretch along
    /// one axis, the middle along both. Borders shrink together when the rect is too small.
    void DrawSliced(const Texture& texture, const QuadParams& params, Border border,
                    float borderScale = 1.0f);
    void FillRect(const Rect& rect, Color color);
    /// Triangles through `indices` (three per triangle), textured when `texture` is given.
    void DrawGeometry(const Texture* texture, const std::vector<GeometryVertex>& vertices,
                      const std::vector<int>& indices);
    /// A 1 x 1 white texture: DrawQuad with it and a tint is a solid rect that can rotate.
    const Texture& White() const { return *_white; }
    /// False for textures of another (or a destroyed) renderer; drawing one logs and skips it.
    bool Owns(const Texture& texture) const;

    /// Clip rectangles nest: each push intersects with the one below.
    void PushClip(const Rect& rect);
    void PopClip();
    /// The clip in force, or the whole target when none is pushed.
    Rect CurrentClip() const;

    /// The screen's pixels as straight RGBA8, top row first.
    std::vector<uint8_t> ReadPixels() const;
    bool SavePNG(const std::string& path) const;

private:
    Renderer2D() = default;
    bool InitCommon();
    bool Recording() const { return _recording && _targets.size() == 1; }
    void Record(DrawCommand command, const Rect& bounds);
    void Replay(const DrawCommand& command);
    /// Draws the recorded frame's damage and copies the kept picture to the screen (always
    /// when `copy`); false when nothing needed drawing.
    bool FlushRecording(bool copy);
    void ApplyClip();
    SDL_Texture* PrepareForDraw(const Texture& texture, const Color& tint);
    void Resolve(const Texture& target);
    void DrawSlicedTurned(const Texture& texture, const QuadParams& params, Border border,
                          float borderScale);
    std::shared_ptr<Texture> Wrap(SDL_Texture* native, int w, int h, AlphaMode content,
                                  bool target);

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _surface = nullptr;
    // The headless screen's pixels: zeroed pages from calloc that cost nothing until a frame is
    // drawn (SDL's own surface would clear all 8 MB of a phone screen at start).
    std::unique_ptr<void, void (*)(void*)> _surfacePixels{nullptr, std::free};
    bool _premultipliedBlend = false;
    int _premultipliedMode = 0;
    std::shared_ptr<void> _alive;
    std::shared_ptr<Texture> _white;
    std::shared_ptr<Texture> _sliceTarget;
    struct TargetFrame {
        Texture* target;
        std::vector<Rect> clips;
    };
    std::vector<TargetFrame> _targets;
    FrameStats _stats;
    mutable std::vector<uint8_t> _scratch;
    bool _damageOnly = false;
    bool _recording = false;
    bool _fullDamage = true;
    bool _screenFresh = false;  // the screen holds a copy not yet presented
    Color _clearColor;
    std::vector<DrawCommand> _frame, _previous;
    std::shared_ptr<Texture> _kept;
    PartialPresenter _partial;
    int _backWidth = 0, _backHeight = 0;  // the back buffer's size when last drawn into
    std::vector<RectInt> _shown;          // drawn into the back buffer, not yet presented
};

}  // namespace Engine
