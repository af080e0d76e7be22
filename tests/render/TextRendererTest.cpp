/*
 * Lays out text with real fonts and checks the result as numbers and as pixels. A test fills a
 * TextSettings, passes it to Layout and reads the lines, glyphs and sprite slots of the result;
 * some then draw it and read the headless screen back. Glyphs are rasterised at drawing time, not
 * at layout, and both kinds of work are counted, which lets the caching tests tell reuse from new
 * work. The loaded fonts are shared within a suite, so a test that changes font settings makes its
 * own library.
 */
#include "engine/render/TextRenderer.h"

#include <algorithm>

#include "LogCapture.h"
#include "RenderTestSupport.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RichTextParser.h"

namespace Engine::Testing {
namespace {

class TextRendererTest : public HeadlessScreen {
protected:
    // Loading happens once per suite, not per test. The suites derived from this fixture use the
    // same static pointer; since suites run one after another, each loads the fonts and deletes
    // them before the next begins.
    static void SetUpTestSuite() {
        fonts = new FontLibrary();
        ASSERT_TRUE(fonts->Load(ContentRoots::FromEnvironment()));
    }
    static void TearDownTestSuite() {
        delete fonts;
        fonts = nullptr;
    }
    // A width or height of 0 sets no limit in that direction, so by default the text breaks only
    // at its own line feeds.
    TextSettings Settings(std::string text, float width = 0, float height = 0) {
        TextSettings s;
        s.text = std::move(text);
        s.fontSize = 20;
        s.size = {width, height};
        return s;
    }
    // Bounding box of pixels brighter than the background in a region.
    int InkPixels(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                auto p = Pixel(x, y);
                // Works over a dark background only: a pixel counts once its three channels add up
                // to more than 60, which a white ground would do everywhere.
                n += (p[0] + p[1] + p[2]) > 60 ? 1 : 0;
            }
        }
        return n;
    }

    static FontLibrary* fonts;
    // Built anew for each test once the suite's fonts exist, so every test starts with an empty
    // cache and with counters at zero.
    TextRenderer text{*fonts};
};

FontLibrary* TextRendererTest::fonts = nullptr;

TEST_F(TextRendererTest, WrapsAtSpacesWithinTheWidth) {
    auto layout = text.Layout(Settings("one two three four five six", 90));
    ASSERT_GE(layout->lines.size(), 3u);
    for (const auto& line : layout->lines) {
        // Half a pixel of tolerance allows for rounding in the summed advances.
        EXPECT_LE(line.width, 90.5f);
        EXPECT_GT(line.width, 0);
    }
    EXPECT_TRUE(layout->fits);
    // Words are never split: each line starts at a word's first letter.
    std::u32string starts;
    int lastLine = -1;
    for (const auto& g : layout->glyphs) {
        if (g.line != lastLine) {
            starts += g.codepoint;
            lastLine = g.line;
        }
    }
    // The six words begin with o, t, t, f, f and s; any other letter here would mean a break
    // inside a word.
    for (char32_t c : starts) {
        EXPECT_NE(std::u32string_view(U"otfs").find(c), std::u32string_view::npos);
    }
    EXPECT_EQ(layout->glyphs.size(), 22u);  // letters only; spaces take no glyph
}

TEST_F(TextRendererTest, HardBreaksAndOverlongWords) {
    // The empty line between the two line feeds keeps its place, which makes four lines from three
    // letters.
    auto broken = text.Layout(Settings("a\nb\n\nc"));
    EXPECT_EQ(broken->lines.size(), 4u);
    // A word wider than the rectangle is split over several lines, and that alone makes fits
    // false, as no height limit is set.
    auto overlong = text.Layout(Settings("abcdefghijklmnopqrstuvwxyz", 60));
    EXPECT_GE(overlong->lines.size(), 3u);
    EXPECT_FALSE(overlong->fits);
    // With wrapping off the width no longer breaks the line, but it still decides whether the text
    // fits.
    auto unwrapped = Settings("one two three four", 40);
    unwrapped.wrap = false;
    auto layout = text.Layout(unwrapped);
    EXPECT_EQ(layout->lines.size(), 1u);
    EXPECT_FALSE(layout->fits);
}

class TextWrapWidthTest : public TextRendererTest,
                          public ::testing::WithParamInterface<const char*> {};

// Whatever the text, no wrapped line is wider than the rectangle, and no text is lost.
TEST_P(TextWrapWidthTest, LinesStayWithinTheWidth) {
    for (float width : {30.0f, 55.0f, 90.0f}) {
        auto layout = text.Layout(Settings(GetParam(), width));
        size_t letters = 0;
        // Counts decoded characters, not bytes: an ideograph takes three bytes in UTF-8 but one
        // glyph. Spaces and line feeds are left out because they take no glyph, so equal counts
        // mean that no letter was dropped or doubled at a break.
        for (char32_t c : RichTextParser::DecodeUtf8(GetParam())) {
            letters += c != U' ' && c != U'\n' ? 1 : 0;
        }
        EXPECT_EQ(layout->glyphs.size(), letters) << GetParam();
        for (const auto& line : layout->lines) {
            EXPECT_LE(line.width, width + 0.5f) << GetParam() << " at " << width;
        }
    }
}

// The texts aim at awkward breaks: an overlong word after a short one, runs of spaces, leading
// spaces, ideographs touching Latin letters, and narrow letters followed by wide ones.
INSTANTIATE_TEST_SUITE_P(Texts, TextWrapWidthTest,
                         ::testing::Values("a abcdefghijklmnop", "xy  wwwwwwwwwwww zz",
                                           "你好abcdefgh世界", "Hello世界，你好！Bye",
                                           "one\ntwo three   four", "     lead", "i aWWW i mWW"));

TEST_F(TextRendererTest, TruncationDropsLinesBelowTheRect) {
    auto s = Settings("one\ntwo\nthree\nfour", 200, 50);  // room for two lines of 20
    // Without truncation the lines below the rectangle are kept, which gives the next layout
    // something to be compared with.
    auto overflowing = text.Layout(s);
    EXPECT_EQ(overflowing->lines.size(), 4u);
    s.truncate = true;
    auto truncated = text.Layout(s);
    ASSERT_EQ(truncated->lines.size(), 2u);
    // Dropping lines does not turn the result into a fit, so a caller can still tell that text is
    // missing.
    EXPECT_FALSE(truncated->fits);
    for (const auto& g : truncated->glyphs) {
        EXPECT_LT(g.line, 2);
    }
    EXPECT_EQ(truncated->glyphs.size(), 6u);  // "one", "two"
}

TEST_F(TextRendererTest, CjkBreaksBetweenAnyCharactersButNotBeforeClosingMarks) {
    // At size 20 an ideograph is about 20 wide, so a width of 70 holds three of them (60) but not
    // four (80). With no spaces in the text, the ten characters can only wrap by breaking between
    // ideographs.
    auto s = Settings("你好世界你好世界你好", 70);
    s.language = "zh";
    auto layout = text.Layout(s);
    ASSERT_GE(layout->lines.size(), 3u);
    for (const auto& line : layout->lines) {
        EXPECT_LE(line.width, 70.5f);
    }
    EXPECT_TRUE(layout->fits);
    // Three ideographs fit a line; the full stop must not start the second one.
    auto punct = text.Layout(Settings("你好世。界", 70));
    ASSERT_EQ(punct->lines.size(), 2u);
    for (const auto& g : punct->glyphs) {
        if (g.codepoint == U'。') {
            EXPECT_EQ(g.line, 1);
            EXPECT_GT(g.x, 0);
        }
    }
}

// Pairs an anchor with the place expected in each direction, as a number of halves of the free
// space.
struct AnchorCase {
    TextAnchor anchor;
    int column, row;  // 0 start, 1 centre, 2 end
};

class TextAlignmentTest : public TextRendererTest,
                          public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(TextAlignmentTest, PlacesTheBlockInItsRect) {
    auto s = Settings("Hi", 200, 100);
    s.alignment = GetParam().anchor;
    auto layout = text.Layout(s);
    ASSERT_EQ(layout->lines.size(), 1u);
    const auto& line = layout->lines[0];
    const float freeX = 200 - line.width, freeY = 100 - layout->textSize.y;
    EXPECT_NEAR(line.x, freeX * GetParam().column / 2, 1.0f);
    EXPECT_NEAR(line.top, freeY * GetParam().row / 2, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Anchors, TextAlignmentTest,
                         ::testing::Values(AnchorCase{TextAnchor::UpperLeft, 0, 0},
                                           AnchorCase{TextAnchor::UpperCenter, 1, 0},
                                           AnchorCase{TextAnchor::UpperRight, 2, 0},
                                           AnchorCase{TextAnchor::MiddleLeft, 0, 1},
                                           AnchorCase{TextAnchor::MiddleCenter, 1, 1},
                                           AnchorCase{TextAnchor::MiddleRight, 2, 1},
                                           AnchorCase{TextAnchor::LowerLeft, 0, 2},
                                           AnchorCase{TextAnchor::LowerCenter, 1, 2},
                                           AnchorCase{TextAnchor::LowerRight, 2, 2}));

TEST_F(TextRendererTest, CentredLinesCentreEachLine) {
    auto s = Settings("wide wide wide\nx", 300);
    s.alignment = TextAnchor::UpperCenter;
    auto layout = text.Layout(s);
    ASSERT_EQ(layout->lines.size(), 2u);
    for (const auto& line : layout->lines) {
        // Each line is centred by its own width, so the long and the short one share the middle of
        // the 300 wide rectangle, 150.
        EXPECT_NEAR(line.x + line.width / 2, 150, 1.0f);
    }
}

TEST_F(TextRendererTest, BestFitChoosesTheLargestSizeThatFits) {
    // The bounds are far enough apart that the answer has to lie strictly between them; otherwise
    // a clamped result could pass for a search.
    auto s = Settings("The quick brown fox jumps over the lazy dog", 160, 60);
    s.bestFit = true;
    s.minSize = 8;
    s.maxSize = 60;
    auto layout = text.Layout(s);
    const int chosen = layout->fontSize;
    EXPECT_GT(chosen, 8);
    EXPECT_LT(chosen, 60);
    EXPECT_TRUE(layout->fits);
    // To show that the chosen size is the largest, the same text is laid out one size up with the
    // search switched off, and that must not fit.
    auto fixed = s;
    fixed.bestFit = false;
    fixed.fontSize = static_cast<float>(chosen + 1);
    EXPECT_FALSE(text.Layout(fixed)->fits) << "size " << chosen + 1 << " fits too";

    // A short text would fit at more than 30, so the upper bound decides.
    auto shortText = Settings("Hi", 160, 60);
    shortText.bestFit = true;
    shortText.minSize = 8;
    shortText.maxSize = 30;
    EXPECT_EQ(text.Layout(shortText)->fontSize, 30);
    // Nothing between 12 and 30 fits here. The search then settles on the minimum instead of going
    // below it or giving up.
    auto impossible = Settings("Supercalifragilistic expialidocious", 20, 10);
    impossible.bestFit = true;
    impossible.minSize = 12;
    impossible.maxSize = 30;
    EXPECT_EQ(text.Layout(impossible)->fontSize, 12);
}

TEST_F(TextRendererTest, PreferredSizeIsTheUnwrappedWidthInUnits) {
    auto one = Settings("Hello there");
    auto wrapped = Settings("Hello there", 40);
    auto scaled = Settings("Hello there");
    scaled.pixelScale = 2;
    // The width of 40 in the second settings must not matter, as the preferred size is measured
    // without wrapping. A pixel scale of 2 rasterises size 20 at 40 pixels, while the measured
    // width stays in unscaled units and so comes out about the same.
    Vector2 a = text.PreferredSize(one), b = text.PreferredSize(wrapped),
            c = text.PreferredSize(scaled);
    EXPECT_GT(a.x, 60);
    EXPECT_EQ(a.x, b.x);
    EXPECT_NEAR(c.x, a.x, a.x * 0.06f);             // hinting differs a little between pixel sizes
    EXPECT_EQ(text.Layout(scaled)->pixelSize, 40);  // rasterised at its shown size
}

TEST_F(TextRendererTest, MarkupColoursAndSpritePlaceholders) {
    // U+2588 is a full block, so the pixel at its middle is solid ink and shows the tag's colour
    // without blending from a glyph's edge.
    auto s = Settings(
        "<color=#FF0000>\u2588</color> <sprite index=0> <color=#00FF00>\u2588</color>"
        "<sprite index=5>");
    s.fontSize = 12;
    auto wideSprite = std::make_shared<Sprite>();
    // The picture is twice as wide as it is high, so its slot must keep that ratio whatever height
    // the line gives it.
    wideSprite->texture = Solid(8, 4, {0, 0, 255, 255});
    wideSprite->rect = {0, 0, 8, 4};
    s.sprites = {wideSprite};
    auto layout = text.Layout(s);
    // Sprites are listed apart from glyphs, and spaces appear in neither list, which leaves the
    // two blocks.
    ASSERT_EQ(layout->glyphs.size(), 2u);
    EXPECT_EQ(layout->glyphs[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(layout->glyphs[1].color, (Color{0, 1, 0, 1}));
    ASSERT_EQ(layout->sprites.size(), 2u);
    EXPECT_EQ(layout->sprites[0].sprite, wideSprite);
    EXPECT_NEAR(layout->sprites[0].rect.w, 2 * layout->sprites[0].rect.h, 1.0f);
    // The slot must lie between the two blocks: it starts after the first one's origin and ends
    // before the second one begins.
    EXPECT_GT(layout->sprites[0].rect.x, layout->glyphs[0].x);
    EXPECT_LT(layout->sprites[0].rect.Right(), layout->glyphs[1].x);
    EXPECT_EQ(layout->sprites[1].sprite, nullptr);  // index outside the list: room, no picture

    text.Draw(*renderer, *layout, {2, 10});
    // Layout positions are relative to the point passed to Draw, so the same 2 and 10 are added
    // here. Half the advance finds the middle across, and 4 pixels above the baseline is inside a
    // block of size 12.
    auto center = [&](const TextLayout::Glyph& g) {
        return Pixel(2 + static_cast<int>(g.x + g.advance / 2),
                     10 + static_cast<int>(g.baseline) - 4);
    };
    EXPECT_TRUE(Near(center(layout->glyphs[0]), {255, 0, 0, 255}, 4));
    EXPECT_TRUE(Near(center(layout->glyphs[1]), {0, 255, 0, 255}, 4));
    const Rect& slot = layout->sprites[0].rect;
    EXPECT_TRUE(Near(Pixel(2 + static_cast<int>(slot.x + slot.w / 2),
                           10 + static_cast<int>(slot.y + slot.h / 2)),
                     {0, 0, 255, 255}, 4));
}

TEST_F(TextRendererTest, SilhouetteDrawsTheGlyphShapesInOneColour) {
    auto s = Settings("<color=#FF0000>\u2588</color><color=#00FF0080>\u2588</color>");
    auto layout = text.Layout(s);
    ASSERT_EQ(layout->glyphs.size(), 2u);
    // White ground makes the blue silhouette's coverage readable: full coverage takes red and
    // green down to 0, half coverage leaves them near 127, and blue stays at 255 in both cases.
    renderer->Clear(Color::White());
    text.DrawSilhouette(*renderer, *layout, {4, 4}, {0, 0, 1, 1});
    // As in the markup test, the offset passed to the drawing call is added back; at size 20 the
    // sample sits 6 pixels above the baseline.
    auto center = [&](const TextLayout::Glyph& g) {
        return Pixel(4 + static_cast<int>(g.x + g.advance / 2),
                     4 + static_cast<int>(g.baseline) - 6);
    };
    EXPECT_TRUE(Near(center(layout->glyphs[0]), {0, 0, 255, 255}, 4));
    // The second glyph is half transparent: its silhouette is too.
    EXPECT_TRUE(Near(center(layout->glyphs[1]), {127, 127, 255, 255}, 4));
    EXPECT_FALSE(layout->rasterised);  // the coloured glyphs were never needed
}

TEST_F(TextRendererTest, PlainModeLaysOutTheTagsAsText) {
    auto s = Settings("<color=#FF0000>x</color>");
    s.richText = false;
    // The opening tag has 15 characters, the x is one and the closing tag has 8, which makes 24.
    EXPECT_EQ(text.Layout(s)->glyphs.size(), 24u);
}

TEST_F(TextRendererTest, CjkGlyphsComeFromTheFallbackFace) {
    auto layout = text.Layout(Settings("Hi 你好"));
    ASSERT_EQ(layout->glyphs.size(), 4u);
    // The face is chosen for each glyph, so one line can mix two. The space takes no glyph, which
    // puts the first ideograph at index 2.
    EXPECT_EQ(fonts->FaceName(layout->glyphs[0].face), "DejaVuSans");
    EXPECT_EQ(fonts->FaceName(layout->glyphs[2].face), "DroidSansFallback");
    EXPECT_EQ(fonts->FaceName(layout->glyphs[3].face), "DroidSansFallback");

    // Drawn alone from x = 0, each ideograph fills a column about 20 pixels wide, so the two
    // regions check them separately. A missing glyph would leave its region almost empty.
    auto cjk = text.Layout(Settings("你好"));
    text.Draw(*renderer, *cjk, {0, 0});
    ASSERT_TRUE(cjk->texture);
    EXPECT_GT(InkPixels(0, 0, 20, 30), 20);   // 你
    EXPECT_GT(InkPixels(20, 0, 40, 30), 20);  // 好

    auto cyrillic = text.Layout(Settings("Жук"));
    EXPECT_EQ(fonts->FaceName(cyrillic->glyphs[0].face), "DejaVuSans");
}

TEST_F(TextRendererTest, LanguageFacesAreTriedFirst) {
    // A library of its own, because SetLanguageFaces changes it and the shared one must stay as
    // loaded for the other tests.
    FontLibrary local;
    ASSERT_TRUE(local.Load(ContentRoots::FromEnvironment()));
    local.SetLanguageFaces("ru", {"DejaVuSans-Bold"});
    TextRenderer localText(local);
    auto s = Settings("Жук 你");
    // The faces were registered for "ru", so a code with a region has to find them through its
    // language part.
    s.language = "ru-RU";
    auto layout = localText.Layout(s);
    ASSERT_EQ(layout->glyphs.size(), 4u);
    EXPECT_EQ(local.FaceName(layout->glyphs[0].face), "DejaVuSans-Bold");
    EXPECT_EQ(local.FaceName(layout->glyphs[3].face), "DroidSansFallback");  // still per glyph
    // Switching the language on the same settings must bring the default face back: the language
    // affects the result, so a layout made for "ru-RU" cannot be handed out again.
    s.language = "en";
    EXPECT_EQ(local.FaceName(localText.Layout(s)->glyphs[0].face), "DejaVuSans");
    // The app's own codes (CN, JP) and ISO ones both put the CJK face first.
    for (const char* code : {"CN", "JP", "zh-Hans", "ja_JP"}) {
        EXPECT_EQ(fonts->FaceName(fonts->Faces("Regular", code).front()), "DroidSansFallback")
            << code;
    }
}

// A wrong type anywhere in the font configuration is reported with its place and left out;
// it never throws at the first text drawn.
TEST(FontConfigTest, WrongTypesAreReportedAndLeftOut) {
    // One configuration, the single message it should cause and how many names remain under
    // "Regular". In the first case the number 5 is reported and dropped while the valid name
    // beside it is kept, hence one face.
    struct Case {
        const char* json;
        const char* problem;  // empty: none
        size_t regularFaces;
    };
    const Case cases[] = {
        {R"({"families":{"Regular":["DejaVuSans",5]}})",
         "families.Regular[1]: expected a face name, found 5", 1},
        {R"({"languages":{"ja":[null]}})", "languages.ja[0]: expected a face name, found null", 0},
        {R"({"families":{"Regular":"DejaVuSans"}})",
         "families.Regular: expected a list of face names, found string", 0},
        {R"({"faces":{"A":7}})", "faces.A: expected a file name, found 7", 0},
        {R"({"faces":[]})", "\"faces\": expected an object, found array", 0},
        {R"({"family":{}})", "unknown key \"family\"", 0},
        {R"([1])", "not a JSON object", 0},
        {R"({"families":{"Regular":["DejaVuSans"]}})", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::vector<std::string> problems;
        auto config = FontLibrary::ParseConfig(c.json, "fonts.json", problems);
        if (*c.problem == '\0') {
            EXPECT_TRUE(problems.empty());
        } else {
            // Checked with ASSERT because the next line reads problems[0], which must exist.
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems[0], std::string("fonts.json: ") + c.problem);
        }
        // Stays 0 both when there is no configuration at all and when it has no "Regular" family,
        // so the table needs no separate column for the two.
        size_t regular = 0;
        if (config) {
            for (auto& [family, names] : config->families) {
                regular += family == "Regular" ? names.size() : 0;
            }
        }
        EXPECT_EQ(regular, c.regularFaces);
    }
}

TEST(FontConfigTest, AFaceThatIsNotARegularFileIsRefusedWithItsName) {
    LogCapture log;
    FontLibrary library;
    // A device, a directory and a path that does not exist. Reading /dev/zero would never reach an
    // end, so it has to be turned away by its kind and not by its contents.
    for (const char* path : {"/dev/zero", "/tmp", "/nonexistent/face.ttf"}) {
        EXPECT_EQ(library.AddFace("Bad", path), -1);
        EXPECT_EQ(log.Errors(std::string("cannot read font 'Bad' from \"") + path + "\""), 1)
            << path;
    }
}

TEST_F(TextRendererTest, UnchangedLabelsReuseTheirLayoutAndTexture) {
    auto s = Settings("Cached label", 200, 40);
    auto first = text.Layout(s);
    // The count is taken after the first layout, so the repeated request must leave it unchanged
    // as well as return the same object.
    const int builds = text.GetStats().builds;
    EXPECT_EQ(text.Layout(s), first);
    EXPECT_EQ(text.GetStats().builds, builds);
    text.Draw(*renderer, *first, {0, 0});
    // A second draw at another position reuses the texture, because the position is not part of
    // what was rasterised.
    text.Draw(*renderer, *first, {0, 20});
    EXPECT_EQ(text.GetStats().rasterisations, 1);

    // The unary plus turns each lambda into a plain function pointer; without it the lambdas have
    // different types and cannot share one braced list. Each change is applied to a fresh copy, so
    // a single field differs from the original every time.
    for (auto change :
         {+[](TextSettings& t) {
              t.color = {1, 0, 0, 1};
          },
          +[](TextSettings& t) { t.text += "!"; }, +[](TextSettings& t) { t.fontSize = 21; },
          +[](TextSettings& t) { t.size.x = 100; }, +[](TextSettings& t) { t.font = "Bold"; }}) {
        auto changed = s;
        change(changed);
        EXPECT_NE(text.Layout(changed), first);
    }
}

TEST_F(TextRendererTest, ANewRendererGetsItsOwnGlyphTexture) {
    auto layout = text.Layout(Settings("Again"));
    {
        // This renderer is destroyed at the end of the block while the layout lives on. A texture
        // belongs to the renderer that made it, so the later draw has to rasterise again, which
        // brings the count to 2.
        auto first = Renderer2D::CreateHeadless(64, 64);
        text.Draw(*first, *layout, {0, 0});
    }
    text.Draw(*renderer, *layout, {0, 0});
    EXPECT_EQ(text.GetStats().rasterisations, 2);
    EXPECT_GT(InkPixels(0, 0, 64, 30), 20);
}

TEST_F(TextRendererTest, CacheStaysBounded) {
    TextRenderer small(*fonts, 16);
    // A hundred different labels against a limit of 16, so old entries have to give way.
    for (int i = 0; i < 100; ++i) {
        small.Layout(Settings("label " + std::to_string(i)));
    }
    EXPECT_LE(small.CacheSize(), 16u);
}

TEST_F(TextRendererTest, LayoutsNoLabelHoldsAreLetGoOnceEnoughTexturesWereMade) {
    // Under the default budget a dropped layout stays cached for its label's return.
    {
        // The inner block ends the label's hold on its layout before the same text is requested
        // again.
        auto dropped = text.Layout(Settings("Back soon"));
        text.Draw(*renderer, *dropped, {0, 0});
    }
    int builds = text.GetStats().builds;
    text.Layout(Settings("Back soon"));
    EXPECT_EQ(text.GetStats().builds, builds);

    TextRenderer small(*fonts, 1024, 1);  // every new texture starts a release
    // This layout is held to the end of the test, whereas the next one loses its holder when its
    // block closes.
    auto held = small.Layout(Settings("Kept label"));
    small.Draw(*renderer, *held, {0, 0});
    {
        auto closed = small.Layout(Settings("Closed screen"));
        small.Draw(*renderer, *closed, {0, 20});
    }
    builds = small.GetStats().builds;
    // Order matters here: the size is read before "Closed screen" is laid out again, since that
    // adds an entry. The held layout comes back as the same object with its texture, and the
    // released one costs exactly one new build.
    EXPECT_EQ(small.Layout(Settings("Kept label")), held);
    EXPECT_TRUE(held->texture);
    EXPECT_EQ(small.CacheSize(), 1u);
    small.Layout(Settings("Closed screen"));
    EXPECT_EQ(small.GetStats().builds, builds + 1);
}

TEST_F(TextRendererTest, HugeLabelsAreCutToABoundedTexture) {
    auto layout = text.Layout(Settings(std::string(5000, 'W')));
    // The layout keeps the full width of all 5000 letters; only the texture is limited, to 4096
    // pixels across. The start of the text must still be drawn.
    EXPECT_GT(layout->textSize.x, 50000);
    text.Draw(*renderer, *layout, {0, 0});
    ASSERT_TRUE(layout->texture);
    EXPECT_LE(layout->texture->Width(), 4096);
    EXPECT_GT(InkPixels(0, 0, 64, 30), 50);
}

TEST_F(TextRendererTest, EmptyTextIsHarmless) {
    auto layout = text.Layout(Settings("", 100, 20));
    EXPECT_TRUE(layout->glyphs.empty());
    EXPECT_EQ(layout->preferredSize, (Vector2{0, 0}));
    // Drawing a layout without glyphs is allowed and creates no texture.
    text.Draw(*renderer, *layout, {0, 0});
    EXPECT_FALSE(layout->texture);
}

}  // namespace
}  // namespace Engine::Testing
