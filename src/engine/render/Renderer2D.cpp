/*
 * Draws textured quads, nine-piece panels, fills and triangles through SDL's renderer, into a
 * window or an offscreen surface. A stack of render targets, each with its own clip stack, decides
 * where draws land and what is culled. In damage-only mode Clear starts a recording, the draw
 * methods append commands to it, and Present or ReadPixels flushes it by replaying the commands
 * inside the rectangles that changed since the previous frame. Textures hold straight or
 * premultiplied alpha, and where the renderer refuses the premultiplied blend mode their texels
 * are converted to straight ones before drawing.
 */
#include "engine/render/Renderer2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/ImageLoader.h"

namespace Engine {

namespace {

Uint8 ToByte(float v) {
    // Rounds to the nearest step after clamping, so 0.5 becomes 128 and values above 1 stay at
    // 255.
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Turns premultiplied RGBA8 texels into straight ones in place.
void Unpremultiply(uint8_t* rgba, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i, rgba += 4) {
        unsigned a = rgba[3];
        if (a == 255) {
            continue;
        }
        // With no alpha there is nothing to divide by, and a straight texel of zero alpha shows
        // nothing, so its colour is dropped.
        if (a == 0) {
            rgba[0] = rgba[1] = rgba[2] = 0;
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            // Adding a / 2 rounds to nearest: a channel of 64 under alpha 128 gives (16320 + 64) /
            // 128 = 128. The cap covers a channel brighter than its alpha, which would otherwise
            // wrap in the byte.
            rgba[c] = static_cast<uint8_t>(std::min(255u, (rgba[c] * 255u + a / 2) / a));
        }
    }
}

// Bounds of `r` rotated by `degrees` about `pivot` (absolute), for culling.
Rect RotatedBounds(const Rect& r, float degrees, Vector2 pivot) {
    if (degrees == 0) {
        return r;
    }
    float c = std::cos(degrees * kDeg2Rad), s = std::sin(degrees * kDeg2Rad);
    Vector2 corners[4] = {{r.x, r.y}, {r.Right(), r.y}, {r.x, r.Bottom()}, {r.Right(), r.Bottom()}};
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (Vector2 p : corners) {
        Vector2 d = p - pivot;
        // With y pointing down, a positive angle turns clockwise on the screen. A 10 x 20
        // rectangle at the origin turned 90 degrees about its centre (5, 10) spans x from -5 to 15
        // and y from 5 to 15.
        Vector2 q = {pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c};
        minX = std::min(minX, q.x);
        minY = std::min(minY, q.y);
        maxX = std::max(maxX, q.x);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// The texels of `rgba` that blend to something, as one rectangle (empty when there are none):
// straight ones with alpha, premultiplied ones with any channel (no alpha but colour adds light).
RectInt VisibleTexels(const uint8_t* rgba, int width, int height, int pitch, AlphaMode mode) {
    const bool premultiplied = mode == AlphaMode::Premultiplied;
    auto shows = [premultiplied](const uint8_t* t) {
        return t[3] != 0 || (premultiplied && (t[0] | t[1] | t[2]) != 0);
    };
    int left = width, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + static_cast<size_t>(y) * pitch;
        int first = 0;
        while (first < width && !shows(row + first * 4)) {
            ++first;
        }
        if (first == width) {
            continue;
        }
        int last = width - 1;
        // This needs no lower bound, because the scan from the left has already found a texel that
        // shows in this row.
        while (!shows(row + last * 4)) {
            --last;
        }
        left = std::min(left, first);
        right = std::max(right, last);
        top = top < 0 ? y : top;
        bottom = y;
    }
    if (right < 0) {
        return {};
    }
    // The edges are inclusive, hence the + 1: visible texels at (2, 1) and (5, 3) alone give {2,
    // 1, 4, 3}.
    return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

std::unique_ptr<Renderer2D> Renderer2D::CreateWindowed(const std::string& title, int width,
                                                       int height, bool vsync) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Renderer2D: no video: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Renderer2D> r(new Renderer2D());
    r->_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!r->_window) {
        Log::Error(std::string("Renderer2D: cannot create the window: ") + SDL_GetError());
        // The destructor leaves the video subsystem only when there is a window, so without one
        // the initialisation above is balanced here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (vsync) {
        flags |= SDL_RENDERER_PRESENTVSYNC;
    }
    r->_renderer = SDL_CreateRenderer(r->_window, -1, flags);
    if (!r->_renderer) {
        Log::Warning(std::string("Renderer2D: no accelerated renderer, drawing in software: ") +
                     SDL_GetError());
        r->_renderer = SDL_CreateRenderer(r->_window, -1, SDL_RENDERER_SOFTWARE);
    }
    // Returning from here destroys the half-built renderer object, and its destructor releases the
    // window and the video subsystem.
    if (!r->_renderer || !r->InitCommon()) {
        Log::Error(std::string("Renderer2D: cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    return r;
}

std::unique_ptr<Renderer2D> Renderer2D::CreateHeadless(int width, int height) {
    std::unique_ptr<Renderer2D> r(new Renderer2D());
    width = std::max(1, width);
    height = std::max(1, height);
    // The surface created below borrows these pixels and does not own them, so they must live as
    // long as it does. They start zeroed, and the size is at least 1 x 1.
    r->_surfacePixels.reset(std::calloc(static_cast<size_t>(width) * height, 4));
    if (r->_surfacePixels) {
        r->_surface = SDL_CreateRGBSurfaceWithFormatFrom(r->_surfacePixels.get(), width, height, 32,
                                                         width * 4, SDL_PIXELFORMAT_ARGB8888);
    }
    if (r->_surface) {
        r->_renderer = SDL_CreateSoftwareRenderer(r->_surface);
    }
    if (!r->_renderer || !r->InitCommon()) {
        Log::Error(std::string("Renderer2D: cannot create the offscreen renderer: ") +
                   SDL_GetError());
        return nullptr;
    }
    return r;
}

bool Renderer2D::InitCommon() {
    // Wrap copies this token into each texture as its owner, so it must exist before the first
    // texture is made, which is _white below.
    _alive = std::make_shared<int>(0);
    // Result = source + destination * (1 - source alpha), for colour and alpha alike. The source
    // colour is not multiplied by its alpha again, as premultiplied texels already carry it.
    _premultipliedMode = static_cast<int>(SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD));
    SDL_Texture* probe =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, 1, 1);
    if (!probe) {
        return false;
    }
    // Whether a custom blend mode works depends on the renderer behind SDL, so it is tried on a 1
    // x 1 texture. The answer decides how Wrap stores texels, whether render targets need Resolve
    // and whether damage-only mode can be on.
    _premultipliedBlend =
        SDL_SetTextureBlendMode(probe, static_cast<SDL_BlendMode>(_premultipliedMode)) == 0;
    SDL_DestroyTexture(probe);
    const uint8_t white[4] = {255, 255, 255, 255};
    _white = CreateTexture(1, 1, AlphaMode::Straight, white);
    // The bottom entry stands for the screen and stays for the renderer's whole life. Code that
    // reads _targets.back() relies on the stack not being empty.
    _targets.push_back({nullptr, {}});
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    return _white != nullptr;
}

Renderer2D::~Renderer2D() {
    // Order matters: the white texture goes while its renderer still exists, and the renderer goes
    // before the surface or window it draws to. The surface's pixels are a member, released after
    // this body has freed the surface.
    _white.reset();
    _alive.reset();
    if (_renderer) {
        SDL_DestroyRenderer(_renderer);
    }
    if (_surface) {
        SDL_FreeSurface(_surface);
    }
    if (_window) {
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

int Renderer2D::Width() const {
    int w = 0, h = 0;
    // The size is in output pixels, which on a high-DPI display can exceed the size the window was
    // created with.
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return w;
}

int Renderer2D::Height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return h;
}

void Renderer2D::Clear(Color color) {
    // Targets and clips still pushed from the previous frame are discarded, so an unbalanced push
    // does not carry over into this one.
    _targets.resize(1);
    _targets[0].clips.clear();
    SDL_SetRenderTarget(_renderer, nullptr);
    ApplyClip();
    _stats = {};
    if (_damageOnly) {
        // Nothing is drawn yet. The colour is kept for FlushRecording, which fills the damaged
        // rectangles with it before replaying the commands over them.
        _recording = true;
        _clearColor = color;
        _frame.clear();
        return;
    }
    ClearTarget(color);
}

void Renderer2D::SetDamageOnly(bool on) {
    // The request is granted only for a window whose renderer accepts the premultiplied blend
    // mode. The kept picture, the previous commands and the pending areas are dropped either way,
    // and the next recorded frame is drawn in full.
    _damageOnly = on && !IsHeadless() && _premultipliedBlend;
    _recording = false;
    _fullDamage = true;
    _previous.clear();
    _frame.clear();
    _kept.reset();
    _shown.clear();
    _screenFresh = false;
}

void Renderer2D::SetPartialPresent(PartialPresenter presenter) {
    _partial = std::move(presenter);
    // Changing the presenter changes where the current picture lives, in the back buffer or in
    // _kept, so the history gathered for the old arrangement is thrown away.
    SetDamageOnly(_damageOnly);
}

void Renderer2D::Record(DrawCommand command, const Rect& bounds) {
    command.clip = CurrentClip();
    // Bounds are cut to the clip in force now, since the clip stack will have changed by the time
    // the command is replayed. A draw that lies outside the clip is counted as culled and not
    // recorded.
    command.bounds = Rect::Intersect(bounds, command.clip);
    if (command.bounds.Empty()) {
        ++_stats.culled;
        return;
    }
    command.visible = command.bounds;
    if (command.texture) {
        command.textureId = command.texture->_id;
        command.textureVersion = command.texture->_version;
        const QuadParams& p = command.params;
        // The mapping below holds for an upright, unmirrored quad. Other draws keep their full
        // bounds as the visible part.
        if (command.kind == DrawCommand::Kind::Quad && p.rotation == 0 && !p.flipX && !p.flipY) {
            const Texture& t = *command.texture;
            const RectInt s = p.source.Empty() ? RectInt{0, 0, t._width, t._height} : p.source;
            const RectInt& v = t._visible;
            if (v.Empty()) {
                // A texture with no visible texel gets an empty area, so a change of content adds
                // no damage for this side of the comparison.
                command.visible = {};
            } else {
                // A texel reaches one texel further under linear filtering, whichever side of
                // the source rectangle it lies on.
                const float kx = p.destination.w / static_cast<float>(s.w);
                const float ky = p.destination.h / static_cast<float>(s.h);
                const Rect reach{p.destination.x + static_cast<float>(v.x - 1 - s.x) * kx,
                                 p.destination.y + static_cast<float>(v.y - 1 - s.y) * ky,
                                 static_cast<float>(v.w + 2) * kx,
                                 static_cast<float>(v.h + 2) * ky};
                command.visible = Rect::Intersect(reach, command.bounds);
            }
        }
    }
    ++_stats.drawCalls;
    _frame.push_back(std::move(command));
}

// Sends a recorded command back through the public draw method it came from, so culling, tinting
// and slicing follow the same path as an immediate draw. Quads and panels were recorded with a
// texture; geometry may have none.
void Renderer2D::Replay(const DrawCommand& c) {
    switch (c.kind) {
        case DrawCommand::Kind::Quad:
            DrawQuad(*c.texture, c.params);
            break;
        case DrawCommand::Kind::Sliced:
            DrawSliced(*c.texture, c.params, c.border, c.borderScale);
            break;
        case DrawCommand::Kind::Fill:
            FillRect(c.params.destination, c.params.tint);
            break;
        case DrawCommand::Kind::Geometry:
            DrawGeometry(c.texture.get(), c.vertices, c.indices);
            break;
    }
}

// Brings the current picture up to date from the recorded frame and returns whether there was
// damage. The picture lives in the back buffer when presenting partially and in _kept otherwise.
// `copy` asks for the picture on the screen target even when nothing changed, as ReadPixels needs.
bool Renderer2D::FlushRecording(bool copy) {
    const bool direct = PresentsPartially();
    if (!_recording) {
        // With no frame pending, the kept picture is put back on the screen target, whose contents
        // cannot be relied on after a present.
        if (copy && !direct && _kept && !_screenFresh) {
            SDL_SetRenderTarget(_renderer, nullptr);
            SDL_RenderSetClipRect(_renderer, nullptr);
            SDL_RenderCopy(_renderer, _kept->_texture, nullptr, nullptr);
            _screenFresh = true;
        }
        return false;
    }
    // Recording ends before the replay, as draws that still recorded would append to _frame while
    // it is being walked.
    _recording = false;
    const int w = Width(), h = Height();
    if (direct) {
        // The back buffer itself is the kept picture; a new size leaves it undefined.
        if (_backWidth != w || _backHeight != h) {
            if (_backWidth != 0) {
                // Mesa's software GL on X gives the back buffer the window's new size only at
                // a swap; without one it would go on drawing into the old one.
                SDL_RenderPresent(_renderer);
            }
            _backWidth = w;
            _backHeight = h;
            _fullDamage = true;
        }
    } else if (!_kept || _kept->_width != w || _kept->_height != h) {
        _kept = CreateRenderTarget(w, h);
        if (!_kept) {
            _damageOnly = false;
            return false;
        }
        // The kept picture is opaque: copied as it is, with no blending.
        SDL_SetTextureBlendMode(_kept->_texture, SDL_BLENDMODE_NONE);
        // Texel for pixel: nearest sampling is the same picture at a fraction of the cost of
        // linear filtering in a software rasteriser.
        SDL_SetTextureScaleMode(_kept->_texture, SDL_ScaleModeNearest);
        _fullDamage = true;
    }
    std::vector<Rect> damage;
    if (_fullDamage) {
        damage = {Rect{0, 0, static_cast<float>(w), static_cast<float>(h)}};
    } else {
        damage = FrameDamage(_previous, _frame, w, h);
    }
    _fullDamage = false;
    // The replay counts its own draw calls and culled draws, once per damaged rectangle, so the
    // counts made while recording are saved and restored afterwards.
    const FrameStats recorded = _stats;
    Texture* into = direct ? nullptr : _kept.get();
    // The entry is pushed directly because the target may be null here, meaning the back buffer,
    // which PushRenderTarget cannot express.
    _targets.push_back({into, {}});
    SDL_SetRenderTarget(_renderer, into ? into->_texture : nullptr);
    for (const Rect& area : damage) {
        _stats.redrawnPixels += static_cast<long long>(area.w) * static_cast<long long>(area.h);
        _targets.back().clips = {area};
        ApplyClip();
        // The frame's clear, for this rectangle only.
        const SDL_Rect r{static_cast<int>(area.x), static_cast<int>(area.y),
                         static_cast<int>(area.w), static_cast<int>(area.h)};
        // Without blending the clear colour replaces the old pixels. Blended, a translucent clear
        // colour would let the previous picture show through. Blending is switched back on right
        // after, as FillRect depends on it.
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, ToByte(_clearColor.r), ToByte(_clearColor.g),
                               ToByte(_clearColor.b), ToByte(_clearColor.a));
        SDL_RenderFillRect(_renderer, &r);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        // Unchanged commands that touch the area are drawn again too, in recorded order, because
        // they may lie under or over what changed.
        for (const DrawCommand& c : _frame) {
            if (Rect::Intersect(c.bounds, area).Empty()) {
                continue;
            }
            // Both limits apply: a command clipped to x 0..50 in a damaged area of x 40..80 may
            // touch just 40..50.
            _targets.back().clips = {Rect::Intersect(c.clip, area)};
            ApplyClip();
            Replay(c);
        }
    }
    _targets.pop_back();
    // The counters describe the frame, not how much of it was drawn again.
    const long long redrawn = _stats.redrawnPixels;
    _stats = recorded;
    _stats.redrawnPixels = redrawn;
    // Only what tells frames apart is kept; the textures may go.
    for (DrawCommand& c : _frame) {
        c.texture.reset();
    }
    // The frame just drawn becomes the one the next recording is compared with.
    _previous.swap(_frame);
    _frame.clear();
    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_RenderSetClipRect(_renderer, nullptr);
    const bool changed = !damage.empty();
    if (direct) {
        // Areas are added rather than replaced, as ReadPixels may flush before Present does.
        // Present hands over the sum and empties the list.
        for (const Rect& area : damage) {
            _shown.push_back({static_cast<int>(area.x), static_cast<int>(area.y),
                              static_cast<int>(area.w), static_cast<int>(area.h)});
        }
        _screenFresh = _screenFresh || changed;
    } else if (changed || copy) {
        // The whole kept picture is copied, not just the damage, since the back buffer may hold
        // something else after a swap.
        SDL_RenderCopy(_renderer, _kept->_texture, nullptr, nullptr);
        _screenFresh = true;
    }
    return changed;
}

void Renderer2D::ClearTarget(Color color) {
    SDL_SetRenderDrawColor(_renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b),
                           ToByte(color.a));
    SDL_RenderClear(_renderer);
}

void Renderer2D::Present() {
    if (_damageOnly) {
        FlushRecording(false);
        _stats.presented = _screenFresh;
        if (!_screenFresh) {
            return;  // the window still shows this very picture
        }
        _screenFresh = false;
        if (_partial) {
            // SDL queues its draw commands, so they are flushed before the presenter shows the
            // areas they affect.
            SDL_RenderFlush(_renderer);
            _partial(_shown);
            _shown.clear();
            return;
        }
    }
    SDL_RenderPresent(_renderer);
}

std::shared_ptr<Texture> Renderer2D::Wrap(SDL_Texture* native, int w, int h, AlphaMode content,
                                          bool target) {
    static uint64_t nextId = 0;
    std::shared_ptr<Texture> t(new Texture());
    // Ids start at 1 and are not reused, unlike addresses, so a new texture placed where an old
    // one was freed cannot pass for it when frames are compared.
    t->_id = ++nextId;
    t->_texture = native;
    t->_width = w;
    t->_height = h;
    t->_content = content;
    // Premultiplied content is stored as such only if the renderer can blend it. Otherwise it is
    // marked straight, and UpdateTexture or Resolve converts the texels.
    t->_stored =
        content == AlphaMode::Premultiplied && _premultipliedBlend ? content : AlphaMode::Straight;
    t->_target = target;
    t->_visible = {0, 0, w, h};
    t->_owner = _alive;
    SDL_SetTextureBlendMode(native, t->_stored == AlphaMode::Premultiplied
                                        ? static_cast<SDL_BlendMode>(_premultipliedMode)
                                        : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(native, SDL_ScaleModeLinear);
    return t;
}

std::shared_ptr<Texture> Renderer2D::LoadTexture(const std::string& path) {
    std::string error;
    SDL_Surface* surface = ImageLoader::Load(path, error);
    if (!surface) {
        Log::Error("Renderer2D: cannot load image " + error);
        return nullptr;
    }
    SDL_Texture* native = SDL_CreateTextureFromSurface(_renderer, surface);
    // The size is read here because the surface is freed before Wrap needs it.
    int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!native) {
        Log::Error("Renderer2D: cannot create a texture for '" + path + "': " + SDL_GetError());
        return nullptr;
    }
    return Wrap(native, w, h, AlphaMode::Straight, false);
}

std::shared_ptr<Texture> Renderer2D::CreateTexture(int width, int height, AlphaMode content,
                                                   const uint8_t* rgba, int pitch) {
    SDL_Texture* native = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32,
                                            SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!native) {
        Log::Error(std::string("Renderer2D: cannot create a texture: ") + SDL_GetError());
        return nullptr;
    }
    auto t = Wrap(native, width, height, content, false);
    // Without pixels the texture's contents are undefined until UpdateTexture fills them.
    if (rgba) {
        UpdateTexture(*t, rgba, pitch);
    }
    return t;
}

bool Renderer2D::UpdateTexture(Texture& texture, const uint8_t* rgba, int pitch) {
    // Render targets are filled by drawing into them, so uploads to them are refused.
    if (!rgba || texture._target) {
        return false;
    }
    const int rowBytes = texture._width * 4;
    // A pitch of zero or less means tightly packed rows.
    if (pitch <= 0) {
        pitch = rowBytes;
    }
    // Only damage-only frames ask; the whole texture is always a safe answer.
    texture._visible =
        _damageOnly ? VisibleTexels(rgba, texture._width, texture._height, pitch, texture._content)
                    : RectInt{0, 0, texture._width, texture._height};
    if (texture._content == AlphaMode::Premultiplied && texture._stored == AlphaMode::Straight) {
        // The conversion works on a copy, as the caller's pixels are const. Rows are copied one by
        // one to drop padding, since Unpremultiply expects them back to back.
        _scratch.resize(static_cast<size_t>(rowBytes) * texture._height);
        for (int y = 0; y < texture._height; ++y) {
            std::copy_n(rgba + static_cast<size_t>(y) * pitch, rowBytes,
                        _scratch.data() + static_cast<size_t>(y) * rowBytes);
        }
        Unpremultiply(_scratch.data(), static_cast<size_t>(texture._width) * texture._height);
        rgba = _scratch.data();
        pitch = rowBytes;
    }
    // The version changes even if the upload below fails, so a recorded draw of this texture
    // counts as changed from the next recording on.
    ++texture._version;
    if (SDL_UpdateTexture(texture._texture, nullptr, rgba, pitch) != 0) {
        Log::Error(std::string("Renderer2D: texture update failed: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::shared_ptr<Texture> Renderer2D::CreateRenderTarget(int width, int height) {
    SDL_Texture* native = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_TARGET, width, height);
    if (!native) {
        Log::Error(std::string("Renderer2D: cannot create a render target: ") + SDL_GetError());
        return nullptr;
    }
    // Straight colours blended onto a transparent target come out multiplied by their alpha, which
    // is why a target's content counts as premultiplied.
    auto t = Wrap(native, width, height, AlphaMode::Premultiplied, true);
    PushRenderTarget(*t);
    // A new target's pixels are undefined, so it is cleared to transparent. Pushing and popping it
    // leaves the caller's own target and clip in force.
    ClearTarget(Color::Clear());
    PopRenderTarget();
    return t;
}

void Renderer2D::PushRenderTarget(Texture& target) {
    if (!target._target) {
        Log::Error("Renderer2D: PushRenderTarget on a texture that is not a render target");
        return;
    }
    // The new entry starts without clips, so clips of the outer target do not cut what is drawn
    // into this one.
    _targets.push_back({&target, {}});
    // Pushing alone counts as a change, whether or not anything is drawn: Resolve will read the
    // target again, and recorded draws of it will differ from the previous frame's.
    target._dirty = true;
    ++target._version;
    SDL_SetRenderTarget(_renderer, target._texture);
    ApplyClip();
}

void Renderer2D::PopRenderTarget() {
    // The screen's entry must remain, so a pop too many is logged and ignored.
    if (_targets.size() <= 1) {
        Log::Error("Renderer2D: PopRenderTarget without a pushed target");
        return;
    }
    _targets.pop_back();
    Texture* top = _targets.back().target;
    SDL_SetRenderTarget(_renderer, top ? top->_texture : nullptr);
    ApplyClip();
}

void Renderer2D::PushClip(const Rect& rect) {
    auto& clips = _targets.back().clips;
    // An entry is stored already cut by those beneath it, so the top one is the whole clip and
    // popping needs no recalculation. Disjoint clips give an empty entry that still has to be
    // popped.
    clips.push_back(clips.empty() ? rect : Rect::Intersect(clips.back(), rect));
    ApplyClip();
}

void Renderer2D::PopClip() {
    auto& clips = _targets.back().clips;
    if (clips.empty()) {
        Log::Error("Renderer2D: PopClip without a pushed clip");
        return;
    }
    clips.pop_back();
    ApplyClip();
}

Rect Renderer2D::CurrentClip() const {
    const auto& frame = _targets.back();
    // Without a pushed clip the limit is the current target's full size, or the screen's.
    if (!frame.clips.empty()) {
        return frame.clips.back();
    }
    if (frame.target) {
        return {0, 0, static_cast<float>(frame.target->_width),
                static_cast<float>(frame.target->_height)};
    }
    return {0, 0, static_cast<float>(Width()), static_cast<float>(Height())};
}

void Renderer2D::ApplyClip() {
    const auto& clips = _targets.back().clips;
    if (clips.empty()) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const Rect& c = clips.back();
    // The edges are rounded, not the width, so clips that share an edge still meet. An x of 10.4
    // with width 5.2 gives 10 to 16, 6 pixels, where rounding the width would give 5.
    int l = static_cast<int>(std::lround(c.x)), t = static_cast<int>(std::lround(c.y));
    int r = static_cast<int>(std::lround(c.Right())), b = static_cast<int>(std::lround(c.Bottom()));
    SDL_Rect rect{l, t, std::max(0, r - l), std::max(0, b - t)};
    SDL_RenderSetClipRect(_renderer, &rect);
}

// Makes a straight-alpha copy of a render target for renderers without the premultiplied blend
// mode. The pixels are read back, converted and uploaded to a second texture, which is costly, so
// PrepareForDraw asks for it only when the target was pushed since the last copy or has none.
void Renderer2D::Resolve(const Texture& target) {
    const int w = target._width, h = target._height;
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    SDL_SetRenderTarget(_renderer, target._texture);
    _scratch.resize(static_cast<size_t>(w) * h * 4);
    SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, _scratch.data(), w * 4);
    SDL_SetRenderTarget(_renderer, previous);
    // Switching targets disturbs SDL's clip, so the one on top of the stack is set again.
    ApplyClip();
    Unpremultiply(_scratch.data(), static_cast<size_t>(w) * h);
    if (!target._resolved) {
        target._resolved =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!target._resolved) {
            // The target stays dirty, so PrepareForDraw skips this draw and the next one tries
            // again.
            return;
        }
        SDL_SetTextureBlendMode(target._resolved, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(target._resolved, SDL_ScaleModeLinear);
    }
    SDL_UpdateTexture(target._resolved, nullptr, _scratch.data(), w * 4);
    target._dirty = false;
}

bool Renderer2D::Owns(const Texture& texture) const {
    // Neither token orders before the other only when both share one control block, which means
    // this renderer made the texture.
    return !texture._owner.owner_before(_alive) && !_alive.owner_before(texture._owner);
}

// Picks the SDL texture to draw and sets its tint; null means skip the draw. The modulation stays
// on the SDL texture, so it has to be set again for each draw.
SDL_Texture* Renderer2D::PrepareForDraw(const Texture& texture, const Color& tint) {
    if (!Owns(texture)) {
        Log::Error("Renderer2D: a texture of another renderer was drawn; skipped");
        return nullptr;
    }
    SDL_Texture* native = texture._texture;
    AlphaMode stored = texture._stored;
    if (texture._target && !_premultipliedBlend) {
        if (texture._dirty || !texture._resolved) {
            Resolve(texture);
        }
        native = texture._resolved;
        stored = AlphaMode::Straight;
    }
    if (!native) {
        return nullptr;
    }
    // Premultiplied texels need the colour scaled by alpha too, or fading leaves them bright.
    const float k = stored == AlphaMode::Premultiplied ? tint.a : 1.0f;
    SDL_SetTextureColorMod(native, ToByte(tint.r * k), ToByte(tint.g * k), ToByte(tint.b * k));
    SDL_SetTextureAlphaMod(native, ToByte(tint.a));
    return native;
}

void Renderer2D::DrawQuad(const Texture& texture, const QuadParams& p) {
    const Rect& d = p.destination;
    if (d.Empty() || p.tint.a <= 0.0f) {
        return;
    }
    // The pivot goes from a fraction of the destination to target pixels: 0.5, 0.5 of a 40 x 20
    // quad at (100, 50) is (120, 60). SDL's centre further down is relative to the quad, so there
    // it is (20, 10).
    Vector2 pivot = {d.x + d.w * p.pivot.x, d.y + d.h * p.pivot.y};
    if (Recording()) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Quad;
        // The command shares ownership, so the texture survives until the flush even if the caller
        // lets go of it. This requires the texture to be held by a shared_ptr, as those from Wrap
        // are.
        c.texture = texture.shared_from_this();
        c.params = p;
        Record(std::move(c), RotatedBounds(d, p.rotation, pivot));
        return;
    }
    if (Rect::Intersect(RotatedBounds(d, p.rotation, pivot), CurrentClip()).Empty()) {
        ++_stats.culled;
        return;
    }
    SDL_Texture* native = PrepareForDraw(texture, p.tint);
    if (!native) {
        return;
    }
    SDL_Rect src{p.source.x, p.source.y, p.source.w, p.source.h};
    // A null source makes SDL sample the whole texture, matching an empty `source`.
    const SDL_Rect* srcPtr = p.source.Empty() ? nullptr : &src;
    SDL_FRect dst{d.x, d.y, d.w, d.h};
    if (p.rotation == 0 && !p.flipX && !p.flipY) {
        SDL_RenderCopyF(_renderer, native, srcPtr, &dst);
    } else {
        SDL_FPoint center{d.w * p.pivot.x, d.h * p.pivot.y};
        int flip = (p.flipX ? SDL_FLIP_HORIZONTAL : 0) | (p.flipY ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(_renderer, native, srcPtr, &dst, p.rotation, &center,
                          static_cast<SDL_RendererFlip>(flip));
    }
    ++_stats.drawCalls;
}

void Renderer2D::DrawSliced(const Texture& texture, const QuadParams& p, Border border,
                            float borderScale) {
    const Rect& d = p.destination;
    if (d.Empty() || p.tint.a <= 0.0f) {
        return;
    }
    // The panel is recorded as one command. The choice between a plain quad, a turned panel and
    // nine pieces is made when the replay comes back through here.
    if (Recording()) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Sliced;
        c.texture = texture.shared_from_this();
        c.params = p;
        c.border = border;
        c.borderScale = borderScale;
        const Vector2 pivot = {d.x + d.w * p.pivot.x, d.y + d.h * p.pivot.y};
        Record(std::move(c), RotatedBounds(d, p.rotation, pivot));
        return;
    }
    RectInt s = p.source.Empty() ? RectInt{0, 0, texture.Width(), texture.Height()} : p.source;
    if (border.IsZero()) {
        DrawQuad(texture, p);
        return;
    }
    if (p.rotation != 0 && !_premultipliedBlend) {
        // The software renderer turns each piece on its own and their soft edges leave seams;
        // the panel is composed upright and turned as one quad instead.
        DrawSlicedTurned(texture, p, border, borderScale);
        return;
    }
    float left = border.left * borderScale, right = border.right * borderScale;
    float top = border.top * borderScale, bottom = border.bottom * borderScale;
    // Borders wider than the panel shrink in proportion so they meet without crossing: 30 and 10
    // in a width of 20 become 15 and 5. The sum exceeds a positive width, so the division is
    // sound.
    if (left + right > d.w) {
        float k = d.w / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > d.h) {
        float k = d.h / (top + bottom);
        top *= k;
        bottom *= k;
    }
    // Source cuts use the border in texels, without borderScale, which affects just the size on
    // screen.
    const int sx[4] = {s.x, s.x + static_cast<int>(std::lround(border.left)),
                       s.x + s.w - static_cast<int>(std::lround(border.right)), s.x + s.w};
    const int sy[4] = {s.y, s.y + static_cast<int>(std::lround(border.top)),
                       s.y + s.h - static_cast<int>(std::lround(border.bottom)), s.y + s.h};
    // Whole pixels at every cut: pieces that meet at a fraction each round on their own and
    // leave a one-pixel seam (a card scaled or squeezed by a tween shows it).
    const float dx[4] = {std::round(d.x), std::round(d.x + left), std::round(d.Right() - right),
                         std::round(d.Right())};
    const float dy[4] = {std::round(d.y), std::round(d.y + top), std::round(d.Bottom() - bottom),
                         std::round(d.Bottom())};
    const Vector2 pivot = {d.x + d.w * p.pivot.x, d.y + d.h * p.pivot.y};
    QuadParams piece = p;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            piece.source = {sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            // A flipped panel is mirrored as a whole: each piece flips its picture and also
            // takes the mirrored place, or the corners would land on the wrong sides.
            float x0 = dx[col], x1 = dx[col + 1], y0 = dy[row], y1 = dy[row + 1];
            if (p.flipX) {
                // The pair is built from the old values before either is assigned. With cuts at 0,
                // 10, 90 and 100 the left piece, 0 to 10, moves to 90 to 100.
                std::tie(x0, x1) = std::pair{dx[0] + dx[3] - x1, dx[0] + dx[3] - x0};
            }
            if (p.flipY) {
                std::tie(y0, y1) = std::pair{dy[0] + dy[3] - y1, dy[0] + dy[3] - y0};
            }
            piece.destination = {x0, y0, x1 - x0, y1 - y0};
            // An empty source must be skipped here, because DrawQuad would take it to mean the
            // whole texture. Empty destinations occur when the borders fill the panel and the
            // middle has no room; dividing by their size below would fail.
            if (piece.source.Empty() || piece.destination.Empty()) {
                continue;
            }
            // Every piece turns about the same point, so the panel rotates as one.
            piece.pivot = {(pivot.x - piece.destination.x) / piece.destination.w,
                           (pivot.y - piece.destination.y) / piece.destination.h};
            DrawQuad(texture, piece);
        }
    }
}

// Composes the panel upright at the origin of a shared scratch target, then draws that as one
// rotated quad. DrawSliced comes here just without the premultiplied blend mode, so damage-only
// mode is off whenever this runs.
void Renderer2D::DrawSlicedTurned(const Texture& texture, const QuadParams& p, Border border,
                                  float borderScale) {
    const Rect& d = p.destination;
    const int w = std::min(static_cast<int>(std::ceil(d.w)), 4096);
    const int h = std::min(static_cast<int>(std::ceil(d.h)), 4096);
    if (!_sliceTarget || _sliceTarget->Width() < w || _sliceTarget->Height() < h) {
        // The scratch target grows and does not shrink, so panels of varying size do not recreate
        // it each time: 200 x 50 followed by 100 x 80 gives 200 x 80.
        int tw = std::max(w, _sliceTarget ? _sliceTarget->Width() : 0);
        int th = std::max(h, _sliceTarget ? _sliceTarget->Height() : 0);
        _sliceTarget = CreateRenderTarget(tw, th);
        if (!_sliceTarget) {
            return;
        }
    }
    PushRenderTarget(*_sliceTarget);
    ClearTarget(Color::Clear());
    QuadParams upright = p;
    upright.destination = {0, 0, d.w, d.h};
    // Zero rotation also keeps the DrawSliced call below from coming back here. The flips are left
    // to the final quad.
    upright.rotation = 0;
    upright.flipX = upright.flipY = false;
    DrawSliced(texture, upright, border, borderScale);
    PopRenderTarget();

    QuadParams turned = p;
    // Only the part this panel uses is sampled, as the target may be larger from earlier panels.
    turned.source = {0, 0, w, h};
    turned.destination = {d.x, d.y, static_cast<float>(w), static_cast<float>(h)};
    // The quad is rounded up to whole pixels, so the pivot is rescaled to stay on the same point:
    // 0.5 of a width of 99.5 is 49.75, which is 0.4975 of 100.
    turned.pivot = {d.w * p.pivot.x / static_cast<float>(w),
                    d.h * p.pivot.y / static_cast<float>(h)};
    // The tint went into the composed picture already. Applied again, an alpha of 0.5 would become
    // 0.25.
    turned.tint = Color::White();
    DrawQuad(*_sliceTarget, turned);
}

void Renderer2D::FillRect(const Rect& rect, Color color) {
    if (rect.Empty() || color.a <= 0.0f) {
        return;
    }
    if (Recording()) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Fill;
        // A fill borrows the quad's destination and tint fields, which Replay passes back to this
        // method.
        c.params.destination = rect;
        c.params.tint = color;
        Record(std::move(c), rect);
        return;
    }
    if (Rect::Intersect(rect, CurrentClip()).Empty()) {
        ++_stats.culled;
        return;
    }
    SDL_SetRenderDrawColor(_renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b),
                           ToByte(color.a));
    SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
    // Translucent fills rely on the draw blend mode that InitCommon sets and FlushRecording
    // restores.
    SDL_RenderFillRectF(_renderer, &r);
    ++_stats.drawCalls;
}

void Renderer2D::DrawGeometry(const Texture* texture, const std::vector<GeometryVertex>& vertices,
                              const std::vector<int>& indices) {
    if (vertices.empty() || indices.empty()) {
        return;
    }
    if (Recording()) {
        // The bounds cover the vertices given, whether or not an index uses them. Points on one
        // horizontal or vertical line have an empty box, and Record culls them.
        float l = 1e30f, t = 1e30f, r = -1e30f, b = -1e30f;
        for (const GeometryVertex& v : vertices) {
            l = std::min(l, v.position.x);
            t = std::min(t, v.position.y);
            r = std::max(r, v.position.x);
            b = std::max(b, v.position.y);
        }
        DrawCommand c;
        c.kind = DrawCommand::Kind::Geometry;
        c.texture = texture ? texture->shared_from_this() : nullptr;
        // The lists are copied, so the caller may reuse its vectors before the frame is flushed.
        c.vertices = vertices;
        c.indices = indices;
        Record(std::move(c), Rect{l, t, r - l, b - t});
        return;
    }
    SDL_Texture* native = nullptr;
    if (texture) {
        if (!Owns(*texture)) {
            Log::Error("Renderer2D: a texture of another renderer was drawn; skipped");
            return;
        }
        native = texture->_texture;
        SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
        // An earlier DrawQuad may have left its tint on this texture. Here the colour comes from
        // the vertices, so the factors go back to neutral.
        SDL_SetTextureColorMod(native, 255, 255, 255);
        SDL_SetTextureAlphaMod(native, 255);
    } else {
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    }
    std::vector<SDL_Vertex> points;
    points.reserve(vertices.size());
    for (const GeometryVertex& v : vertices) {
        SDL_Vertex p{};
        p.position = {v.position.x, v.position.y};
        p.color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
        p.tex_coord = {v.uv.x, v.uv.y};
        points.push_back(p);
    }
    SDL_RenderGeometry(_renderer, native, points.data(), static_cast<int>(points.size()),
                       indices.data(), static_cast<int>(indices.size()));
    ++_stats.drawCalls;
}

std::vector<uint8_t> Renderer2D::ReadPixels() const {
    // A recorded frame is drawn first, so the screen holds it.
    const_cast<Renderer2D*>(this)->FlushRecording(true);
    const int w = Width(), h = Height();
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    // The screen is what gets read, so a target in use is set aside and put back afterwards
    // together with its clip.
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    if (previous) {
        SDL_SetRenderTarget(_renderer, nullptr);
    }
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) !=
        0) {
        Log::Error(std::string("Renderer2D: cannot read pixels: ") + SDL_GetError());
    }
    if (previous) {
        SDL_SetRenderTarget(_renderer, previous);
        const_cast<Renderer2D*>(this)->ApplyClip();
    }
    return pixels;
}

bool Renderer2D::SavePNG(const std::string& path) const {
    std::vector<uint8_t> pixels = ReadPixels();
    // The surface borrows the vector's memory without copying it, so it is freed before `pixels`
    // goes out of scope.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), Width(), Height(), 32,
                                                              Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error(std::string("Renderer2D: cannot save '") + path + "': " + SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok) {
        Log::Error("Renderer2D: cannot save '" + path + "': " + IMG_GetError());
    }
    return ok;
}

}  // namespace Engine
