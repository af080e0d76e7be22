/*
 * Feeds short strings to the markup parser and checks the characters that come back: their colour,
 * their sprite index and, flattened by Text, what would be shown. Markup that is unknown or
 * malformed has to come through as ordinary characters, which a table of inputs covers. The UTF-8
 * decoder and the colour reader are also called directly, with bad input as well as good. The
 * tests share only constants, so their order does not matter.
 */
#include "engine/render/RichTextParser.h"

#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

// A sprite is known by an index of 0 or more and becomes '#', so one string comparison checks both
// text and sprite positions.
std::u32string Text(const std::vector<RichChar>& chars) {
    std::u32string s;
    for (const auto& c : chars) {
        s += c.sprite >= 0 ? U'#' : c.codepoint;
    }
    return s;
}

// Grey matches no colour used in the tags, so a character that keeps or regains the label's own
// colour can be told from a tagged one.
const Color kBase{0.5f, 0.5f, 0.5f, 1};
const Color kRed{1, 0, 0, 1};

TEST(RichTextParserTest, ColourTagsMakeRunsAndNest) {
    auto chars =
        RichTextParser::Parse("a<color=#FF0000>b<color=#00ff00>c</color>d</color>e", true, kBase);
    ASSERT_EQ(Text(chars), U"abcde");
    EXPECT_EQ(chars[0].color, kBase);
    EXPECT_EQ(chars[1].color, kRed);
    EXPECT_EQ(chars[2].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(chars[3].color, kRed);
    EXPECT_EQ(chars[4].color, kBase);
}

TEST(RichTextParserTest, ColourAlphaAndTheLabelsAlphaMultiply) {
    // 0x80 is 128, so the expected alpha is 0.5 * 128 / 255, about 0.251. The tag is left open and
    // still applies to the end of the text.
    auto chars = RichTextParser::Parse("<color=#FFFFFF80>x", true, {1, 1, 1, 0.5f});
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_NEAR(chars[0].color.a, 0.5f * 128 / 255.0f, 1e-4);
}

TEST(RichTextParserTest, SpriteTagsBecomePlaceholders) {
    auto chars = RichTextParser::Parse("x<sprite index=2>y<sprite=0><br>z", true, kBase);
    ASSERT_EQ(Text(chars), U"x#y#\nz");
    EXPECT_EQ(chars[1].sprite, 2);
    EXPECT_EQ(chars[3].sprite, 0);
    EXPECT_EQ(chars[0].sprite, -1);
}

struct LiteralCase {
    const char* input;
    const char32_t* shown;
};

class LiteralMarkupTest : public ::testing::TestWithParam<LiteralCase> {};

// Tags we do not know, and malformed ones, are shown as written.
TEST_P(LiteralMarkupTest, UnknownOrBrokenTagsStay) {
    EXPECT_EQ(Text(RichTextParser::Parse(GetParam().input, true, kBase)), GetParam().shown);
}

// The last case differs: a closing tag with nothing open is recognised and dropped, so only the x
// remains.
INSTANTIATE_TEST_SUITE_P(Cases, LiteralMarkupTest,
                         ::testing::Values(LiteralCase{"<b>bold</b>", U"<b>bold</b>"},
                                           LiteralCase{"<color=#GG0000>x", U"<color=#GG0000>x"},
                                           LiteralCase{"<color=#FFF>x", U"<color=#FFF>x"},
                                           LiteralCase{"<sprite index=x>", U"<sprite index=x>"},
                                           LiteralCase{"a < b", U"a < b"},
                                           LiteralCase{"1 <2", U"1 <2"},
                                           LiteralCase{"</color>x", U"x"}));

TEST(RichTextParserTest, PlainModeShowsMarkupLiterally) {
    auto chars = RichTextParser::Parse("<color=#FF0000>x</color><sprite index=1>", false, kBase);
    EXPECT_EQ(Text(chars), U"<color=#FF0000>x</color><sprite index=1>");
    for (const auto& c : chars) {
        EXPECT_EQ(c.color, kBase);
    }
}

TEST(RichTextParserTest, DecodesUtf8AndReplacesInvalidBytes) {
    EXPECT_EQ(RichTextParser::DecodeUtf8("Жук 你好 😀"), U"Жук 你好 😀");
    // Each rejected byte gives its own U+FFFD, and decoding goes on with the next byte, which
    // keeps the b. The literal is split because a hex escape would otherwise take the b as a
    // further digit.
    EXPECT_EQ(RichTextParser::DecodeUtf8("a\xFF"
                                         "b"),
              U"a\uFFFDb");
    EXPECT_EQ(RichTextParser::DecodeUtf8("\xE4\xBD"), U"\uFFFD\uFFFD");            // cut short
    EXPECT_EQ(RichTextParser::DecodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD");            // overlong
    EXPECT_EQ(RichTextParser::DecodeUtf8("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD");  // surrogate
}

TEST(RichTextParserTest, ColourNamesAndHex) {
    Color c;
    // Quotes around the value are accepted, and names match whatever their case.
    EXPECT_TRUE(RichTextParser::ParseColor("\"#102030\"", c));
    EXPECT_NEAR(c.g, 0x20 / 255.0f, 1e-5);
    EXPECT_TRUE(RichTextParser::ParseColor("Yellow", c));
    EXPECT_EQ(c, (Color{1, 1, 0, 1}));
    EXPECT_FALSE(RichTextParser::ParseColor("#12345", c));
    EXPECT_FALSE(RichTextParser::ParseColor("chartreuse", c));
}

}  // namespace
}  // namespace Engine::Testing
