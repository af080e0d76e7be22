/*
 * Tests how labels turn text into a shaped layout: which size best fit picks, when lines wrap,
 * when a layout is rebuilt, and what rich text tags and the canvas scale do to it. MakeLabel
 * builds a label on a new canvas, and the tests then read its layout, size or build counter. Two
 * of them also pass TextSettings straight to the shaper behind UiAssets, to check a result or to
 * use a switch not set through the label.
 */
#include <gtest/gtest.h>

#include "engine/render/TextRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAssets.h"
#include "tests/ui/UiFixture.h"

namespace Engine::Testing {
namespace {

class TextLabelTest : public UiFixture {
protected:
    // A template, so that Text and RichText share one set-up. Each call makes another canvas, so a
    // test that calls it in a loop keeps its earlier labels in the world.
    template <class T>
    T* MakeLabel(Vector2 size, const std::string& text) {
        GameObject* canvas = MakeCanvas("Canvas");
        RectTransform* rt = MakeBox("Label", canvas, {0, 0}, size);
        auto* label = rt->GetGameObject().AddComponent<T>();
        label->SetText(text);
        return label;
    }
};

TEST_F(TextLabelTest, BestFitChoosesTheLargestSizeThatFitsAndReportsIt) {
    auto* label = MakeLabel<Text>({300, 60}, "A rather long caption for a small box");
    label->SetBestFitRange(10, 60);
    label->SetBestFit(true);
    const int chosen = label->ChosenFontSize();
    // A result at either limit could come from clamping and would say nothing about the search, so
    // both are excluded.
    EXPECT_GT(chosen, 10);
    EXPECT_LT(chosen, 60);
    EXPECT_TRUE(label->GetLayout()->fits);

    // One size more would not fit: check through the shaper directly.
    TextSettings bigger;
    bigger.text = label->GetText();
    bigger.fontSize = static_cast<float>(chosen + 1);
    // Must match the label's box. Only then do the two results together show that chosen is the
    // largest size that fits.
    bigger.size = {300, 60};
    EXPECT_FALSE(UiAssets::Text()->Layout(bigger)->fits);

    // A roomier box lets the label grow to its maximum.
    label->GetRectTransform().SetSizeDelta({3000, 600});
    EXPECT_EQ(label->ChosenFontSize(), 60);
    label->SetBestFit(false);
    // With best fit off, the search no longer counts and the label's own font size is reported.
    EXPECT_EQ(label->ChosenFontSize(), static_cast<int>(label->FontSize()));
}

TEST_F(TextLabelTest, AOneLineTitleShrinksToItsFloorAndOnlyThenWraps) {
    struct Case {
        const char* text;
        // Read only as one line against several; the exact number is not compared.
        size_t lines;
        // True when the text keeps the upper size of 30.
        bool atMax;
    };
    const std::vector<Case> cases = {
        {"Farts", 1, true},                                          // fits as it is
        {"Hair Clippers of Doom", 1, false},                         // shrinks, one line
        {"Clippers for the hair and the beard and more", 2, false},  // too wide at the floor: wraps
    };
    for (const Case& c : cases) {
        auto* label = MakeLabel<Text>({220, 80}, c.text);
        label->SetBestFitRange(18, 30);
        label->SetBestFit(true);
        label->SetWrap(false);
        auto layout = label->GetLayout();
        EXPECT_EQ(layout->lines.size(), 1u) << c.text << ": without the switch, one line";
        TextSettings settings;
        settings.text = c.text;
        settings.font = label->Font();
        settings.size = {220, 80};
        settings.bestFit = true;
        settings.minSize = 18;
        settings.maxSize = 30;
        settings.wrap = false;
        // Allows wrapping as a last step although wrap is false. The size goes down first: the
        // middle caption ends below 30 but on one line, and only the longest takes more than one.
        settings.wrapWhenTooLong = true;
        layout = UiAssets::Text()->Layout(settings);
        EXPECT_TRUE(layout->fits) << c.text;
        EXPECT_EQ(layout->lines.size() > 1, c.lines > 1) << c.text;
        EXPECT_EQ(layout->fontSize == 30, c.atMax) << c.text;
    }
}

TEST_F(TextLabelTest, ShapedOnceUntilSomethingThatMattersChanges) {
    auto* label = MakeLabel<RichText>({400, 100}, "Hello");
    label->GetLayout();
    // Taken after the first GetLayout, so the initial build is already counted and later
    // differences come from changes alone.
    const int builds = label->LayoutBuilds();
    for (int i = 0; i < 5; ++i) {
        label->GetLayout();
        label->ChosenFontSize();
    }
    world->Frames(3);
    EXPECT_EQ(label->LayoutBuilds(), builds) << "nothing changed, nothing reshaped";
    // Setting the same text again must not count as a change.
    label->SetText("Hello");
    label->SetColor({1, 1, 1, 0.5f});  // alpha is applied when drawing, not shaped in
    label->GetLayout();
    EXPECT_EQ(label->LayoutBuilds(), builds);

    // From here each change costs exactly one build, first for new text, then for a new width. The
    // layout is asked for after each one, before the counter is read.
    label->SetText("Hello again");
    label->GetLayout();
    EXPECT_EQ(label->LayoutBuilds(), builds + 1);
    label->GetRectTransform().SetSizeDelta({500, 100});
    label->GetLayout();
    EXPECT_EQ(label->LayoutBuilds(), builds + 2);
}

TEST_F(TextLabelTest, HorizontalFitFollowsThePreferredWidthUnlessSwitchedOff) {
    auto* label = MakeLabel<RichText>({100, 50}, "Short");
    // Without wrapping, the preferred width is that of the whole line and not held to the box's
    // 100.
    label->SetWrap(false);
    const float shortWidth = label->PreferredSize().x;
    EXPECT_GT(shortWidth, 0);
    label->SetHorizontalFit(true);
    world->Frames(1);
    EXPECT_NEAR(label->GetRectTransform().Size().x, shortWidth, 0.01f);
    label->SetText("Something a good deal longer");
    world->Frames(1);
    const float longWidth = label->GetRectTransform().Size().x;
    EXPECT_GT(longWidth, shortWidth * 2);
    // The fit has to go off before the width is set, or the next frame's layout would put the
    // text's width back over the 150.
    label->SetHorizontalFit(false);
    label->GetRectTransform().SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
    world->Frames(1);
    EXPECT_NEAR(label->GetRectTransform().Size().x, 150, 0.01f);
}

TEST_F(TextLabelTest, RichLabelPlacesInlineSpritesColoursAndLineBreaks) {
    auto* label =
        MakeLabel<RichText>({600, 300}, "<color=#FF0000>Hot</color> <sprite index=0>\nnext");
    auto sprite = std::make_shared<Sprite>();
    sprite->key = "test/icon";
    sprite->rect = {0, 0, 32, 32};
    // Index 0 in the sprite tag points into this list, so it has to be in place before the layout
    // is read.
    label->SetSprites({sprite});
    auto layout = label->GetLayout();
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->sprites.size(), 1u);
    EXPECT_EQ(layout->sprites[0].sprite, sprite);
    EXPECT_EQ(layout->lines.size(), 2u);
    // Asserted because front() on an empty list is undefined. The first glyph belongs to the
    // coloured word, as the tags themselves are not drawn.
    ASSERT_FALSE(layout->glyphs.empty());
    EXPECT_EQ(layout->glyphs.front().color, (Color{1, 0, 0, 1}));
}

TEST_F(TextLabelTest, GlyphsAreShapedAtTheCanvasScale) {
    Screen::SetSize(540, 960);  // half the reference resolution
    GameObject* canvas = MakeCanvas("Canvas");
    // Half scale to go with the halved screen. The layout stays in canvas units at 40, while the
    // glyphs are made at 40 * 0.5 = 20 pixels.
    canvas->GetComponent<Canvas>()->SetScaleFactor(0.5f);
    RectTransform* rt = MakeBox("Label", canvas, {0, 0}, {400, 100});
    auto* label = rt->GetGameObject().AddComponent<Text>();
    label->SetText("Crisp");
    label->SetFontSize(40);
    Canvas::UpdateRootCanvases();
    auto layout = label->GetLayout();
    EXPECT_EQ(layout->fontSize, 40);
    EXPECT_EQ(layout->pixelSize, 20) << "rasterised at the size it is shown";
}

TEST_F(TextLabelTest, TypeSelectorsOfBothLabelsMatchTheirCommonBase) {
    auto* rich = MakeLabel<RichText>({100, 50}, "x");
    // Text and RichText are siblings under one base, so a lookup for TextLabel finds a RichText
    // but a lookup for Text must not.
    EXPECT_TRUE(rich->Type().IsA(TextLabel::StaticType()));
    EXPECT_FALSE(rich->Type().IsA(Text::StaticType()));
}

}  // namespace
}  // namespace Engine::Testing
