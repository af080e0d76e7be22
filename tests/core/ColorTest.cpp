#include <gtest/gtest.h>

#include <string>

#include "engine/core/Math.h"

namespace Engine {
namespace {

// Content, rich text and models all spell colours in hex; a bad spelling leaves the colour
// as it was.
TEST(ColorTest, HexDigitsReadAsChannelsOrNotAtAll) {
    struct Case {
        std::string digits;
        bool read;
        Color colour;
    };
    const Color untouched{0.5f, 0.5f, 0.5f, 0.5f};
    const Case cases[] = {
        {"FF8000", true, {1, 128 / 255.0f, 0, 1}},
        {"ff800040", true, {1, 128 / 255.0f, 0, 64 / 255.0f}},
        {"0a0B0c", true, {10 / 255.0f, 11 / 255.0f, 12 / 255.0f, 1}},
        {"", false, untouched},
        {"FF800", false, untouched},
        {"FF80001", false, untouched},
        {"FF8000FF00", false, untouched},
        {"GG8000", false, untouched},
        {"FF80 0", false, untouched},
        {"#FF800", false, untouched},
    };
    for (const Case& c : cases) {
        Color out = untouched;
        EXPECT_EQ(Color::FromHex(c.digits, out), c.read) << c.digits;
        EXPECT_EQ(out, c.colour) << c.digits;
    }
}

}  // namespace
}  // namespace Engine
