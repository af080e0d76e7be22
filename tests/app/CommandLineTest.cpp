#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace Gigglewick::Shell {
namespace {

TEST(CommandLineTest, ReadsEveryFlag) {
    std::string error;
    auto o = ParseCommandLine(
        {"--headless", "--script",       "s.txt", "--data-dir",  "d",     "--device",
         "p.json",     "--language",     "RU",    "--seed",      "42",    "--fps",
         "30",         "--record-audio", "o.wav", "--mic-input", "i.wav", "--screenshot-dir",
         "shots",      "--platform",     "system"},
        error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->script, "s.txt");
    EXPECT_EQ(o->dataDir, "d");
    EXPECT_EQ(o->language, "RU");
    EXPECT_EQ(o->seed, 42u);
    EXPECT_EQ(o->fps, 30);
    EXPECT_EQ(o->recordAudio, "o.wav");
    EXPECT_EQ(o->platform, "system");
}

TEST(CommandLineTest, RefusesBadInput) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    for (const Case& c : {Case{{"--fps", "0"}, "--fps takes 1 to 1000, not 0"},
                          Case{{"--seed", "-1"}, "--seed takes a non-negative integer, not -1"},
                          Case{{"--script"}, "--script needs a value"},
                          Case{{"--script", "s.txt"}, "--script needs --headless"},
                          Case{{"--platform", "mars"}, "--platform is sim or system, not mars"},
                          Case{{"--frobnicate"}, "unknown option --frobnicate"}}) {
        std::string error;
        EXPECT_FALSE(ParseCommandLine(c.args, error));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace Gigglewick::Shell
