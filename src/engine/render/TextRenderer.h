#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/TextLayout.h"
#include "engine/render/TextSettings.h"

namespace Engine {

class FontLibrary;
class Renderer2D;
struct RichChar;

/// Shapes label text into TextLayouts and draws them. A layout is made once per distinct
/// TextSettings (text, font, size, scale, rectangle, colour, alignment, flags, sprites) and
/// kept in a cache, and its glyphs are rasterised into one texture the first time it is drawn,
/// so redrawing an unchanged label is one textured quad (plus its inline sprites).
///
/// Wrapping breaks after spaces and between any two CJK characters (not before closing
/// punctuation nor after opening brackets); a word longer than the line is split where it
/// overflows. Glyphs take the first face of the family that has them. Main thread only.
class TextRenderer {
public:
    /// Layouts no label holds any more (their screen closed) are let go, with their textures,
    /// each time `releaseAfterBytes` of new text textures have been made.
    explicit TextRenderer(FontLibrary& fonts, size_t cacheCapacity = 1024,
                          size_t releaseAfterBytes = size_t{1} << 19);
    ~TextRenderer();

    std::shared_ptr<const TextLayout> Layout(const TextSettings& settings);
    /// The unwrapped size of the text in UI units (for a horizontal size fit).
    Vector2 PreferredSize(const TextSettings& settings) { return Layout(settings)->preferredSize; }

    /// Draws `layout` with its rectangle's top-left corner at `topLeft` (pixels). `tint`
    /// multiplies everything (a canvas group's alpha). Rotation is degrees clockwise about
    /// `pivot` (0..1 of the rectangle `rectSize`, in pixels).
    void Draw(Renderer2D& renderer, const TextLayout& layout, Vector2 topLeft,
              Color tint = Color::White(), float rotation = 0, Vector2 pivot = {0.5f, 0.5f},
              Vector2 rectSize = {});

    /// The glyphs' shapes in one `color` (times each glyph's own alpha), for drop shadows and
    /// outlines drawn under the label: as Draw, but every glyph takes `color` and inline sprites
    /// are left out. The shape is rasterised once per layout, like the text itself.
    void DrawSilhouette(Renderer2D& renderer, const TextLayout& layout, Vector2 topLeft,
                        Color color, float rotation = 0, Vector2 pivot = {0.5f, 0.5f},
                        Vector2 rectSize = {});

    struct Stats {
        int builds = 0;
        int hits = 0;
        int rasterisations = 0;
    };
    const Stats& GetStats() const { return _stats; }
    size_t CacheSize() const { return _cache.size(); }
    void ClearCache() { _cache.clear(); }
    /// Drops the layouts only the cache holds; returns how many.
    size_t ReleaseUnheld();

private:
    struct Glyph;
    std::shared_ptr<TextLayout> Build(const TextSettings& s, const std::vector<RichChar>& chars,
                                      int fontSize);
    void Rasterise(Renderer2D& renderer, const TextLayout& layout, bool silhouette);
    const Glyph& GetGlyph(int face, int pixelSize, char32_t codepoint, bool bitmap);
    static std::string Key(const TextSettings& s);

    FontLibrary& _fonts;
    size_t _capacity;
    size_t _releaseAfterBytes;
    size_t _newTextureBytes = 0;
    struct Entry {
        std::shared_ptr<TextLayout> layout;
        uint64_t lastUse = 0;
    };
    std::unordered_map<std::string, Entry> _cache;
    std::unordered_map<uint64_t, std::unique_ptr<Glyph>> _glyphs;
    uint64_t _clock = 0;
    Stats _stats;
    bool _warnedNoFonts = false;
};

}  // namespace Engine
