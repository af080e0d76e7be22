#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/TextLayout.h"
#include "engine/render/TextSettings.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"

namespace Engine {

/// Common base of the two label kinds (`Text` and `RichText`): text in a rectangle with a
/// font, size, colour, alignment, wrapping and best fit. The text is shaped when it is first
/// needed and the shape is kept until something that affects it changes (text, font, size,
/// the rectangle, the canvas scale), so an unchanged label costs nothing to lay out again and
/// one textured quad to draw.
///
/// With best fit on, the size is the largest between the minimum and maximum that fits the
/// rectangle; `ChosenFontSize` reads it. With `HorizontalFit` on, the label's width follows its
/// preferred (unwrapped) width during layout; the preferred width also feeds layout groups and
/// content size fitters.
class TextLabel : public Graphic, public ILayoutElement, public ILayoutController {
    GW_COMPONENT(TextLabel, Graphic)
public:
    const std::string& GetText() const { return _settings.text; }
    void SetText(std::string text);
    const std::string& Font() const { return _settings.font; }
    void SetFont(std::string family);
    float FontSize() const { return _settings.fontSize; }
    void SetFontSize(float size);
    TextAnchor Alignment() const { return _settings.alignment; }
    void SetAlignment(TextAnchor anchor);
    bool Wrap() const { return _settings.wrap; }
    void SetWrap(bool wrap);
    float LineSpacing() const { return _settings.lineSpacing; }
    void SetLineSpacing(float spacing);
    bool BestFit() const { return _settings.bestFit; }
    void SetBestFit(bool on);
    int MinSize() const { return _settings.minSize; }
    int MaxSize() const { return _settings.maxSize; }
    void SetBestFitRange(int minSize, int maxSize);
    bool RichTextEnabled() const { return _settings.richText; }
    void SetRichTextEnabled(bool on);
    const std::string& Language() const { return _settings.language; }
    void SetLanguage(std::string language);
    bool HorizontalFit() const { return _horizontalFit; }
    void SetHorizontalFit(bool on) { _horizontalFit = on; }

    /// The size the shaped text uses: the best-fit choice when best fit is on.
    int ChosenFontSize();
    /// Width and height of the text without wrapping, canvas units.
    Vector2 PreferredSize();
    /// The shaped text for the current rectangle and scale (null without fonts).
    std::shared_ptr<const TextLayout> GetLayout();
    /// How many times this label had its text shaped (for tests of the cache).
    int LayoutBuilds() const { return _builds; }

    float PreferredWidth() const override;
    float PreferredHeight() const override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override {}

    void SetColor(Color color) override;
    void Draw(UiDrawContext& context) override;
    void Reflect(FieldVisitor& visitor) override;

protected:
    /// Sprites for `<sprite index=N>`; a plain label has none.
    virtual std::vector<std::shared_ptr<const Sprite>> InlineSprites() const { return {}; }
    void Invalidate() { ++_stamp; }
    TextSettings _settings;

private:
    float PixelScale() const;
    struct Shaped {
        std::shared_ptr<const TextLayout> layout;
        unsigned stamp = 0;
        Vector2 size;
        float scale = 0;
    };
    std::shared_ptr<const TextLayout> Shape(Shaped& slot, Vector2 size, bool unbounded);

    bool _horizontalFit = false;
    unsigned _stamp = 1;
    int _builds = 0;
    Shaped _main, _preferred;
};

}  // namespace Engine
