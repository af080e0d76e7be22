#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine {
namespace {

// Console lines: colour tags become escapes on a terminal and vanish elsewhere; bytes from
// outside that would cut the line (NUL) or drive the terminal are shown escaped.
TEST(LogTest, ConsoleTextKeepsEveryByteVisible) {
    struct Case {
        std::string message;
        bool colours;
        std::string shown;
    };
    const Case cases[] = {
        {"<color=#FF0000>red</color> text", false, "red text"},
        {"<color=#FF0000>red</color>", true, "\033[38;2;255;0;0mred\033[0m"},
        {std::string("key \"Cow\0Tail\" missing", 22), false, "key \"Cow\\x00Tail\" missing"},
        {"bell \a and \033[2J", false, "bell \\x07 and \\x1B[2J"},
        {"two\nlines\tand a tab", false, "two\nlines\tand a tab"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Log::FormatForConsole(c.message, c.colours), c.shown) << c.shown;
    }
}

}  // namespace
}  // namespace Engine
