/*
 * Lays out label text, caches the result and draws it as textured quads. Layout looks up the
 * settings in the cache and on a miss parses the text and calls Build, once for a fixed size or
 * repeatedly to search for the best one. Build only measures and places; the pixels are made by
 * Rasterise the first time a layout is drawn, and again if its texture belongs to another
 * renderer. Both stages share the glyph cache, which fills in metrics first and coverage later.
 * Texture bytes made while drawing are counted, and the next Layout call past the limit drops
 * layouts that nobody else holds.
 */
#include "engine/render/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/RichTextParser.h"

namespace Engine {

// A glyph of one face at one pixel size. The coverage holds one byte per pixel without colour, so
// one entry serves text of any colour.
struct TextRenderer::Glyph {
    float advance = 0;
    // Set once a bitmap has been asked for, even if none could be made; width and height then stay
    // 0.
    bool hasBitmap = false;
    int width = 0, height = 0, offsetX = 0;
    std::vector<uint8_t> coverage;
};

namespace {

// The no-break space U+00A0 is left out, so it is treated as a letter and gives no place to break.
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

// Text in these ranges has no spaces between words, so Build may break a line on either side of
// such a character.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

// Characters a line may not start with, and ones it may not end with (line-breaking rules of
// Chinese and Japanese typesetting, the common subset).
bool IsClosing(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U"、。，．・：；？！）」』】〕〉》ー…‥ゃゅょっァィゥェォッャュョぁぃぅぇぉ）］｝,.!?;:)]}%";
    return kClosing.find(c) != std::u32string_view::npos;
}

bool IsOpening(char32_t c) {
    static constexpr std::u32string_view kOpening = U"（「『【〔〈《［｛([{";
    return kOpening.find(c) != std::u32string_view::npos;
}

constexpr int kMaxTextureSide = 4096;

// Clamps before scaling, so values outside 0 to 1 cannot wrap round in a byte; 0.5 gives 128.
unsigned ToColorByte(float v) {
    return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// One unit of line breaking: a character, an inline sprite or a hard break. Sprites and breaks
// keep face -1, which also keeps them out of kerning.
struct Item {
    char32_t codepoint = 0;
    int face = -1;
    int sprite = -1;
    float advance = 0;
    Color color;
    bool lineBreak = false;
};

// Appends the raw bytes, so two values match only if they are bitwise equal; 0.0 and -0.0 give
// different keys.
void HashFloat(std::string& key, float v) {
    char bytes[sizeof(float)];
    std::memcpy(bytes, &v, sizeof v);
    key.append(bytes, sizeof bytes);
}

}  // namespace

TextRenderer::TextRenderer(FontLibrary& fonts, size_t cacheCapacity, size_t releaseAfterBytes)
    : _fonts(fonts),
      _capacity(std::max<size_t>(cacheCapacity, 8)),
      _releaseAfterBytes(releaseAfterBytes) {}

// Defined here because Glyph is complete only in this file and the owned glyphs must be deleted.
TextRenderer::~TextRenderer() = default;

// Every setting that Build or the parser reads has to be part of this key, or a label would be
// given a layout made for other settings. The key holds the values themselves and not a digest.
std::string TextRenderer::Key(const TextSettings& s) {
    std::string key;
    key.reserve(s.text.size() + s.font.size() + 96);
    key += s.text;
    key += '\0';
    key += s.font;
    key += '\0';
    key += s.language;
    key += '\0';
    for (float v : {s.fontSize, s.pixelScale, s.color.r, s.color.g, s.color.b, s.color.a, s.size.x,
                    s.size.y, s.lineSpacing}) {
        HashFloat(key, v);
    }
    key += static_cast<char>(s.alignment);
    // One bit for each switch, so wrap with rich text gives 1 + 4 = 5.
    key += static_cast<char>((s.wrap ? 1 : 0) | (s.bestFit ? 2 : 0) | (s.richText ? 4 : 0) |
                             (s.truncate ? 8 : 0) | (s.wrapWhenTooLong ? 16 : 0));
    key += std::to_string(s.minSize) + ',' + std::to_string(s.maxSize);
    // Sprites are told apart by address and order, so a reloaded sprite at a new address leads to
    // a new layout.
    for (const auto& sprite : s.sprites) {
        key += ',' + std::to_string(reinterpret_cast<uintptr_t>(sprite.get()));
    }
    return key;
}

// A use count of 1 means that only the cache holds the layout. Returns how many entries were
// dropped and restarts the byte count, whether or not anything was freed.
size_t TextRenderer::ReleaseUnheld() {
    _newTextureBytes = 0;
    return std::erase_if(_cache, [](const auto& kv) { return kv.second.layout.use_count() == 1; });
}

// The caller should keep the returned pointer while it shows the text: that is what protects the
// layout from ReleaseUnheld. The release check comes before the lookup, so it cannot drop the
// entry about to be returned.
std::shared_ptr<const TextLayout> TextRenderer::Layout(const TextSettings& settings) {
    if (_newTextureBytes >= _releaseAfterBytes) {
        // Labels keep the layouts they show, so this drops only those of labels that are gone.
        ReleaseUnheld();
    }
    std::string key = Key(settings);
    ++_clock;
    if (auto it = _cache.find(key); it != _cache.end()) {
        it->second.lastUse = _clock;
        ++_stats.hits;
        return it->second.layout;
    }
    // Parsed once, as the characters do not depend on the font size and serve all candidates
    // below.
    auto chars = RichTextParser::Parse(settings.text, settings.richText, settings.color);
    std::shared_ptr<TextLayout> layout;
    if (settings.bestFit) {
        // Binary search for the largest size that fits, taking it that sizes above a failing one
        // fail too. For 10 to 20 with 16 as the answer it tries 15 (fits), 18 (no), 16 (fits) and
        // 17 (no). Swapped bounds are put in order, and null means that no size fitted.
        auto bestFit = [&](const TextSettings& fit) {
            std::shared_ptr<TextLayout> best;
            int lo = std::max(1, std::min(fit.minSize, fit.maxSize));
            int hi = std::max(fit.minSize, fit.maxSize);
            while (lo <= hi) {
                int mid = lo + (hi - lo) / 2;
                auto candidate = Build(fit, chars, mid);
                if (candidate->fits) {
                    best = candidate;
                    lo = mid + 1;
                } else {
                    hi = mid - 1;
                }
            }
            return best;
        };
        layout = bestFit(settings);
        // Wrapping is tried only after every unwrapped size has failed. The result is still stored
        // under the key of the original settings, so the next lookup finds it without a new
        // search.
        if (!layout && !settings.wrap && settings.wrapWhenTooLong) {
            TextSettings wrapped = settings;
            wrapped.wrap = true;
            layout = bestFit(wrapped);
        }
        // Nothing fitted, so the smallest size is used, at least 1, and the text may overflow.
        if (!layout) {
            layout =
                Build(settings, chars, std::max(1, std::min(settings.minSize, settings.maxSize)));
        }
    } else {
        layout = Build(settings, chars, static_cast<int>(std::lround(settings.fontSize)));
    }
    if (_cache.size() >= _capacity) {
        // Drop the older half; labels in use are looked up every frame and stay.
        std::vector<uint64_t> uses;
        uses.reserve(_cache.size());
        for (const auto& [k, entry] : _cache) {
            uses.push_back(entry.lastUse);
        }
        // Each Layout call has its own clock value, so the cut is exact: for uses 1 to 8 it is 5,
        // five entries go and three stay. Layouts held elsewhere live on after their entry is
        // erased.
        const auto middle = uses.begin() + static_cast<std::ptrdiff_t>(uses.size() / 2);
        std::nth_element(uses.begin(), middle, uses.end());
        const uint64_t cut = *middle;
        std::erase_if(_cache, [cut](const auto& kv) { return kv.second.lastUse <= cut; });
    }
    _cache.emplace(std::move(key), Entry{layout, _clock});
    return layout;
}

// Finds or makes a glyph; with bitmap false only the metrics are loaded, which is all Build needs
// while it tries sizes. The reference stays valid when the map grows, because the glyph is
// allocated on its own, and Rasterise relies on that. The packed key leaves 21 bits for pixelSize;
// a larger value would run into the face bits.
const TextRenderer::Glyph& TextRenderer::GetGlyph(int face, int pixelSize, char32_t codepoint,
                                                  bool bitmap) {
    uint64_t key =
        (static_cast<uint64_t>(face) << 53) | (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
    auto& slot = _glyphs[key];
    // A failed font or metrics lookup is stored too, as a glyph with advance 0.
    if (!slot) {
        slot = std::make_unique<Glyph>();
        if (TTF_Font* font = _fonts.Get(face, pixelSize)) {
            int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
            if (TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance) == 0) {
                slot->advance = static_cast<float>(advance);
                // Ink that starts left of the pen, say at -2, moves the bitmap 2 pixels left; a
                // positive minX leaves the offset at 0.
                slot->offsetX = std::min(0, minX);
            }
        }
    }
    if (bitmap && !slot->hasBitmap) {
        // Set before the attempt so that a failure is not repeated on each rasterisation.
        slot->hasBitmap = true;
        TTF_Font* font = _fonts.Get(face, pixelSize);
        SDL_Surface* surface =
            font && !IsSpace(codepoint)
                ? TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255})
                : nullptr;
        if (surface) {
            // A known format puts alpha in the top byte. The glyph is rendered in white, so alpha
            // alone carries its coverage.
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(surface);
            if (argb) {
                slot->width = argb->w;
                slot->height = argb->h;
                slot->coverage.resize(static_cast<size_t>(argb->w) * argb->h);
                SDL_LockSurface(argb);
                for (int y = 0; y < argb->h; ++y) {
                    // Rows are reached through pitch, since a surface row may be longer than its
                    // visible pixels.
                    const auto* row = reinterpret_cast<const uint32_t*>(
                        static_cast<const uint8_t*>(argb->pixels) +
                        static_cast<std::ptrdiff_t>(y) * argb->pitch);
                    for (int x = 0; x < argb->w; ++x) {
                        slot->coverage[static_cast<size_t>(y) * argb->w + x] =
                            static_cast<uint8_t>(row[x] >> 24);
                    }
                }
                SDL_UnlockSurface(argb);
                SDL_FreeSurface(argb);
            }
        }
    }
    return *slot;
}

// Works in whole steps: items with advances, preferred size, line ranges, then positions. fontSize
// is in UI units while nearly all the arithmetic is in pixels; at scale 1.5 a size of 18 is laid
// out at 27 pixels.
std::shared_ptr<TextLayout> TextRenderer::Build(const TextSettings& s,
                                                const std::vector<RichChar>& chars, int fontSize) {
    ++_stats.builds;
    auto layout = std::make_shared<TextLayout>();
    const float scale = s.pixelScale > 0 ? s.pixelScale : 1.0f;
    const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
    layout->fontSize = fontSize;
    layout->pixelSize = px;
    const std::vector<int>& faces = _fonts.Faces(s.font, s.language);
    TTF_Font* primary = faces.empty() ? nullptr : _fonts.Get(faces.front(), px);
    if (!primary) {
        if (!_warnedNoFonts) {
            Log::Error("TextRenderer: no font to draw text with");
            _warnedNoFonts = true;
        }
        // This layout has no lines and keeps fits as true, so a best-fit search without fonts ends
        // at the largest size.
        return layout;
    }
    // The first face sets ascent and line height for the whole label, so a fallback face does not
    // change the line spacing.
    const float ascent = static_cast<float>(TTF_FontAscent(primary));
    const float lineSkip = static_cast<float>(TTF_FontLineSkip(primary));
    const float lineStep = std::round(lineSkip * s.lineSpacing);

    // Items with advances, kerning folded into the advance of the glyph before.
    std::vector<Item> items;
    items.reserve(chars.size());
    for (const RichChar& c : chars) {
        Item item;
        item.color = c.color;
        if (c.sprite >= 0) {
            item.sprite = c.sprite;
            const Sprite* sprite =
                c.sprite < static_cast<int>(s.sprites.size()) ? s.sprites[c.sprite].get() : nullptr;
            float h = static_cast<float>(px);
            // A sprite is as tall as the font size and keeps its proportions: 64x32 texels at 20
            // pixels takes 40 pixels of width. A missing one takes a square.
            float aspect = sprite && sprite->rect.h > 0 ? sprite->Width() / sprite->Height() : 1.0f;
            item.advance = std::round(h * aspect);
        } else if (c.codepoint == U'\n') {
            item.lineBreak = true;
        } else if (c.codepoint == U'\r') {
            // Dropped, so "\r\n" counts as one line break.
            continue;
        } else {
            item.codepoint = c.codepoint == U'\t' ? U' ' : c.codepoint;
            // The first face in the list that has the character wins; if none has it, the primary
            // face is used.
            item.face = faces.front();
            for (int face : faces) {
                if (_fonts.HasGlyph(face, item.codepoint)) {
                    item.face = face;
                    break;
                }
            }
            item.advance = GetGlyph(item.face, px, item.codepoint, false).advance;
        }
        // Kerning needs both glyphs from one face. Adding it to the earlier advance means
        // measuring, breaking and placing need no separate term: advance 12 with kerning -1
        // becomes 11.
        if (!items.empty() && item.face >= 0 && items.back().face == item.face) {
            TTF_Font* font = _fonts.Get(item.face, px);
            items.back().advance += static_cast<float>(
                TTF_GetFontKerningSizeGlyphs32(font, items.back().codepoint, item.codepoint));
        }
        items.push_back(item);
    }

    // The preferred width: the widest hard line, trailing spaces left out.
    {
        float widest = 0, x = 0, lastInk = 0;
        for (const Item& item : items) {
            if (item.lineBreak) {
                widest = std::max(widest, lastInk);
                x = lastInk = 0;
                continue;
            }
            x += item.advance;
            // Spaces move x but not lastInk, so spaces at the end of a line do not widen it while
            // those between words do.
            if (!IsSpace(item.codepoint) || item.sprite >= 0) {
                lastInk = x;
            }
        }
        widest = std::max(widest, lastInk);
        // A trailing line break counts as one more, empty line, as it does in the ranges below.
        size_t hardLines = items.empty() ? 0 : 1;
        for (const Item& item : items) {
            hardLines += item.lineBreak ? 1 : 0;
        }
        // The last line adds its own height and not a step: height 20, step 24 and three lines
        // give 20 + 48 = 68.
        float height = hardLines ? lineSkip + lineStep * static_cast<float>(hardLines - 1) : 0;
        layout->preferredSize = {widest / scale, height / scale};
    }

    // Greedy line breaking: [begin, end) ranges of items.
    const float rectW = s.size.x * scale, rectH = s.size.y * scale;
    const bool limited = s.wrap && rectW > 0;
    struct Range {
        size_t begin, end;
    };
    std::vector<Range> ranges;
    // Becomes true when a run with no break opportunity has to be split; the layout then counts as
    // not fitting.
    bool forced = false;
    size_t begin = 0;
    size_t breakAt = 0;  // first item of the next line if we break at the last opportunity
    float x = 0;
    // Stops at a hard break or a sprite, so neither is lost with the spaces at a wrap.
    auto skipSpaces = [&](size_t i) {
        while (i < items.size() && !items[i].lineBreak && items[i].sprite < 0 &&
               IsSpace(items[i].codepoint)) {
            ++i;
        }
        return i;
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (item.lineBreak) {
            ranges.push_back({begin, i});
            begin = breakAt = i + 1;
            x = 0;
            continue;
        }
        const bool space = item.sprite < 0 && IsSpace(item.codepoint);
        if (i > begin) {
            const Item& prev = items[i - 1];
            // An inline sprite sticks to its neighbours like a letter ("100<sprite>").
            const bool ideographic = (item.sprite < 0 && IsCjk(item.codepoint)) ||
                                     (prev.sprite < 0 && IsCjk(prev.codepoint));
            // A break is allowed next to an ideograph, but not before closing punctuation or after
            // an opening bracket. In "日本。" the line may break before 本 but not before the full
            // stop.
            if (ideographic && !IsClosing(item.codepoint) && !IsOpening(prev.codepoint)) {
                breakAt = i;
            }
        }
        // Spaces never cause a wrap; they hang past the edge. In a 100 pixel box with 30 pixel
        // letters the fourth would reach 120, so it goes to the next line. The half pixel absorbs
        // rounding.
        if (limited && !space && i > begin && x + item.advance > rectW + 0.5f) {
            if (breakAt > begin && breakAt <= i) {
                ranges.push_back({begin, breakAt});
                begin = breakAt = skipSpaces(breakAt);
                x = 0;
                // Lay the carried-over word out again: it may itself need splitting.
                i = begin - 1;
                continue;
            }
            // No opportunity in this line, so it is cut before item i, which then falls through
            // and becomes the first item of the next line.
            ranges.push_back({begin, i});
            begin = breakAt = i;
            forced = true;
            x = 0;
        }
        x += item.advance;
        if (space) {
            // The space stays at the end of its line and the next item may start a new one.
            breakAt = i + 1;
        }
    }
    if (!items.empty()) {
        ranges.push_back({begin, items.size()});
    }
    auto blockHeight = [&](size_t lines) {
        return lines ? lineSkip + lineStep * static_cast<float>(lines - 1) : 0.0f;
    };
    // Whether it fits is decided on the whole text, before truncation hides lines.
    const bool tallEnough = rectH <= 0 || blockHeight(ranges.size()) <= rectH + 0.5f;
    // Only whole lines are kept; if even the first is too tall, no line is left.
    if (s.truncate && rectH > 0) {
        size_t shown = 0;
        while (shown < ranges.size() && blockHeight(shown + 1) <= rectH + 0.5f) {
            ++shown;
        }
        ranges.resize(shown);
    }

    // Place lines and glyphs.
    float textW = 0;
    // The first pass measures with tops counted from 0, because alignment needs the size of the
    // whole block before anything can be placed.
    for (size_t li = 0; li < ranges.size(); ++li) {
        TextLayout::Line line;
        line.top = lineStep * static_cast<float>(li);
        line.baseline = line.top + ascent;
        line.height = lineSkip;
        float pen = 0, ink = 0;
        for (size_t k = ranges[li].begin; k < ranges[li].end; ++k) {
            pen += items[k].advance;
            // Line width ends at the last visible item, so trailing spaces do not shift centred or
            // right-aligned text.
            if (items[k].sprite >= 0 || !IsSpace(items[k].codepoint)) {
                ink = pen;
            }
        }
        line.width = ink;
        textW = std::max(textW, ink);
        layout->lines.push_back(line);
    }
    const float textH = blockHeight(ranges.size());
    layout->textSize = {textW, textH};
    // A side of zero or less is taken as unbounded, and the text then aligns within its own size.
    const float boxW = rectW > 0 ? rectW : textW;
    const float boxH = rectH > 0 ? rectH : textH;
    // Alignments run row by row, three to a row: 5 gives column 2 and row 1, the right edge at
    // middle height.
    const int column = static_cast<int>(s.alignment) % 3;
    const int row = static_cast<int>(s.alignment) / 3;
    // Negative when the text is taller than the box: 80 in 50, centred, starts at -15 and
    // overflows evenly. Rounding keeps baselines from shifting by part of a pixel.
    const float offsetY = std::round(row == 0 ? 0 : row == 1 ? (boxH - textH) / 2 : boxH - textH);
    for (size_t li = 0; li < ranges.size(); ++li) {
        TextLayout::Line& line = layout->lines[li];
        line.x = std::round(column == 0   ? 0
                            : column == 1 ? (boxW - line.width) / 2
                                          : boxW - line.width);
        line.top += offsetY;
        line.baseline += offsetY;
        float pen = line.x;
        for (size_t k = ranges[li].begin; k < ranges[li].end; ++k) {
            const Item& item = items[k];
            if (item.sprite >= 0) {
                TextLayout::SpriteSlot slot;
                slot.index = item.sprite;
                // An index outside the list leaves the slot's sprite null, but its box still takes
                // up room in the line.
                if (item.sprite < static_cast<int>(s.sprites.size())) {
                    slot.sprite = s.sprites[item.sprite];
                }
                float h = static_cast<float>(px);
                // Centres the sprite in the line height: 20 in 24 starts 2 pixels below the top.
                slot.rect = {pen, std::round(line.top + (lineSkip - h) / 2), item.advance, h};
                slot.color = item.color;
                layout->sprites.push_back(slot);
            } else if (!IsSpace(item.codepoint)) {
                layout->glyphs.push_back({item.codepoint, item.face, pen, line.baseline,
                                          item.advance, item.color, static_cast<int>(li)});
            }
            pen += item.advance;
        }
    }
    // With wrapping on, width can fail only through a forced split; without it the widest line is
    // compared with the box.
    layout->fits = !forced && tallEnough && (s.wrap || rectW <= 0 || textW <= rectW + 0.5f);
    return layout;
}

// Composes all glyphs of a layout into one texture and writes the layout's mutable fields. The
// flag is set first, so a layout with nothing to show is not rasterised again on every draw.
void TextRenderer::Rasterise(Renderer2D& renderer, const TextLayout& layout, bool silhouette) {
    (silhouette ? layout.silhouetteRasterised : layout.rasterised) = true;
    auto& target = silhouette ? layout.silhouette : layout.texture;
    ++_stats.rasterisations;
    struct Placed {
        const Glyph* glyph;
        int x, y;
        Color color;
    };
    std::vector<Placed> placed;
    placed.reserve(layout.glyphs.size());
    int minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
    for (const TextLayout::Glyph& g : layout.glyphs) {
        const Glyph& glyph = GetGlyph(g.face, layout.pixelSize, g.codepoint, true);
        if (glyph.width <= 0 || glyph.height <= 0) {
            continue;
        }
        TTF_Font* font = _fonts.Get(g.face, layout.pixelSize);
        int x = static_cast<int>(std::lround(g.x)) + glyph.offsetX;
        // The bitmap's top lies one ascent of its own face above the baseline, so glyphs from
        // different faces share a baseline.
        int y = static_cast<int>(std::lround(g.baseline)) - (font ? TTF_FontAscent(font) : 0);
        placed.push_back({&glyph, x, y, g.color});
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x + glyph.width);
        maxY = std::max(maxY, y + glyph.height);
    }
    // Text of spaces or sprites only has no glyph pixels; the null texture tells the draw calls to
    // skip the quad.
    if (placed.empty()) {
        target.reset();
        return;
    }
    // A label wider or taller than any screen is cut rather than allocating without bound.
    const int w = std::min(maxX - minX, kMaxTextureSide),
              h = std::min(maxY - minY, kMaxTextureSide);
    // Premultiplied, so overlapping glyphs of different colours composite correctly.
    std::vector<uint8_t> texels(static_cast<size_t>(w) * h * 4, 0);
    for (const Placed& p : placed) {
        const unsigned alpha = ToColorByte(p.color.a);
        // A silhouette stores alpha in all three channels, which is premultiplied white, so a tint
        // gives it any colour.
        const unsigned rgb[3] = {silhouette ? alpha : ToColorByte(p.color.r * p.color.a),
                                 silhouette ? alpha : ToColorByte(p.color.g * p.color.a),
                                 silhouette ? alpha : ToColorByte(p.color.b * p.color.a)};
        const int x0 = p.x - minX, y0 = p.y - minY;
        // Trims a glyph at the texture limit: at width 4096 a glyph starting at 4090 copies at
        // most 6 columns.
        const int xEnd = std::min(p.glyph->width, w - x0), yEnd = std::min(p.glyph->height, h - y0);
        for (int y = 0; y < yEnd; ++y) {
            const uint8_t* cov = &p.glyph->coverage[static_cast<size_t>(y) * p.glyph->width];
            uint8_t* dst = &texels[(static_cast<size_t>(y0 + y) * w + x0) * 4];
            for (int x = 0; x < xEnd; ++x, dst += 4) {
                const unsigned c = cov[x];
                if (!c) {
                    continue;
                }
                // The share of the pixel below that stays visible. Coverage 128 at full alpha
                // keeps 127, so white over white still sums to 255. Adding 127 before dividing by
                // 255 rounds to nearest.
                const unsigned keep = 255 - (c * alpha + 127) / 255;
                for (int k = 0; k < 3; ++k) {
                    dst[k] = static_cast<uint8_t>((rgb[k] * c + dst[k] * keep + 127) / 255);
                }
                dst[3] = static_cast<uint8_t>((alpha * c + dst[3] * keep + 127) / 255);
            }
        }
    }
    target = renderer.CreateTexture(w, h, AlphaMode::Premultiplied, texels.data());
    // Feeds the release check at the start of Layout; a texture of 100x20 adds 8000 bytes.
    _newTextureBytes += texels.size();
    // Both textures share this rectangle, since the same glyphs give the same bounds.
    layout.textureRect = {static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(w),
                          static_cast<float>(h)};
}

// Draws the glyphs alone in one colour; inline sprites are not part of it.
void TextRenderer::DrawSilhouette(Renderer2D& renderer, const TextLayout& layout, Vector2 topLeft,
                                  Color color, float rotation, Vector2 pivot, Vector2 rectSize) {
    if (!layout.silhouetteRasterised || (layout.silhouette && !renderer.Owns(*layout.silhouette))) {
        Rasterise(renderer, layout, true);
    }
    if (!layout.silhouette) {
        return;
    }
    // Rounded as in Draw, so both land on the same pixels when given the same corner.
    topLeft = {std::round(topLeft.x), std::round(topLeft.y)};
    QuadParams q;
    q.tint = color;
    q.destination = {topLeft.x + layout.textureRect.x, topLeft.y + layout.textureRect.y,
                     layout.textureRect.w, layout.textureRect.h};
    q.rotation = rotation;
    if (rotation != 0) {
        // The pivot arrives as a fraction of the label and the quad wants a fraction of itself.
        // For a label at 100, 200 wide and pivot 0.5, the point is 200; a quad at 150, 80 wide,
        // gets (200 - 150) / 80 = 0.625.
        q.pivot = {(topLeft.x + pivot.x * rectSize.x - q.destination.x) / q.destination.w,
                   (topLeft.y + pivot.y * rectSize.y - q.destination.y) / q.destination.h};
    }
    renderer.DrawQuad(*layout.silhouette, q);
}

void TextRenderer::Draw(Renderer2D& renderer, const TextLayout& layout, Vector2 topLeft, Color tint,
                        float rotation, Vector2 pivot, Vector2 rectSize) {
    if (!layout.rasterised || (layout.texture && !renderer.Owns(*layout.texture))) {
        Rasterise(renderer, layout, false);
    }
    // Whole pixels keep the glyphs as sharp as they were rasterised.
    topLeft = {std::round(topLeft.x), std::round(topLeft.y)};
    // One absolute point for the glyph quad and each sprite, so a rotated label turns as a whole.
    const Vector2 pivotAbs = {topLeft.x + pivot.x * rectSize.x, topLeft.y + pivot.y * rectSize.y};
    auto place = [&](QuadParams& q, Rect local) {
        q.destination = {topLeft.x + local.x, topLeft.y + local.y, local.w, local.h};
        q.rotation = rotation;
        // The size test avoids dividing by zero for an empty box; without rotation the pivot is
        // left at its default.
        if (rotation != 0 && local.w > 0 && local.h > 0) {
            q.pivot = {(pivotAbs.x - q.destination.x) / local.w,
                       (pivotAbs.y - q.destination.y) / local.h};
        }
    };
    if (layout.texture) {
        QuadParams q;
        q.tint = tint;
        place(q, layout.textureRect);
        renderer.DrawQuad(*layout.texture, q);
    }
    // Sprites are drawn after the glyph texture and so appear over any glyph they overlap.
    for (const TextLayout::SpriteSlot& slot : layout.sprites) {
        if (!slot.sprite || !slot.sprite->texture) {
            continue;
        }
        QuadParams q;
        q.source = slot.sprite->rect;
        // Only the alpha of the text colour is used, so a colour tag fades a sprite but does not
        // recolour it; the label's tint applies in full.
        q.tint = Color(1, 1, 1, slot.color.a) * tint;
        place(q, slot.rect);
        renderer.DrawQuad(*slot.sprite->texture, q);
    }
}

}  // namespace Engine
