/*
 * Checks how a list of arguments turns into options or into one line of error text, and how
 * scratch folders come and go. The parser gives back a value or nothing and puts the reason for a
 * refusal into the error string, so the tests look at both. Some flags name files that must
 * already exist; the accepting test therefore creates them in a scratch folder before it parses.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/CommandLine.h"
#include "app/ScratchFolder.h"

namespace Gigglewick::Shell {
namespace {

TEST(CommandLineTest, ReadsEveryFlag) {
    std::string error;
    // The folder object has to live until the end of the test, because its destruction deletes the
    // files that the parser looks for.
    auto folder = ScratchFolder::Create("gw-cli", error);
    ASSERT_TRUE(folder) << error;
    const auto dir = folder->Path();
    // The script, the device profile and the microphone input are refused when missing, so these
    // three need real files. The output names, such as o.wav and shots, are passed without being
    // created.
    for (const char* name : {"s.txt", "p.json", "i.wav"}) {
        std::ofstream(dir / name) << "x";
    }
    auto o = ParseCommandLine({"--headless",
                               "--script",
                               dir / "s.txt",
                               "--data-dir",
                               "d",
                               "--device",
                               dir / "p.json",
                               "--language",
                               "RU",
                               "--seed",
                               "42",
                               "--fps",
                               "30",
                               "--record-audio",
                               "o.wav",
                               "--mic-input",
                               dir / "i.wav",
                               "--screenshot-dir",
                               "shots",
                               "--platform",
                               "system",
                               "--content",
                               dir},
                              error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->script, dir / "s.txt");
    EXPECT_EQ(o->dataDir, "d");
    EXPECT_EQ(o->deviceProfile, dir / "p.json");
    EXPECT_EQ(o->language, "RU");
    EXPECT_EQ(o->seed, 42u);
    EXPECT_EQ(o->fps, 30);
    EXPECT_EQ(o->recordAudio, "o.wav");
    EXPECT_EQ(o->micInput, dir / "i.wav");
    EXPECT_EQ(o->screenshotDir, "shots");
    EXPECT_EQ(o->platform, "system");
    // Content folders form a list, and one --content gives a list of one entry.
    EXPECT_EQ(o->contentDirs, std::vector<std::filesystem::path>{dir});
}

TEST(CommandLineTest, AScratchFolderIsFreshAndGoesWithEverythingInIt) {
    std::string error;
    std::filesystem::path path;
    {
        auto a = ScratchFolder::Create("gw-cli", error);
        // The same prefix is used twice while the first folder still exists, so the two paths can
        // differ only by what Create adds.
        auto b = ScratchFolder::Create("gw-cli", error);
        ASSERT_TRUE(a && b) << error;
        EXPECT_NE(a->Path(), b->Path());
        EXPECT_TRUE(std::filesystem::is_empty(a->Path()));
        // The path is copied out because the folder object ends with this block. The nested file
        // added next makes sure that a folder with content is removed too, not just an empty one.
        path = a->Path();
        std::filesystem::create_directories(path / "sub");
        std::ofstream(path / "sub" / "f") << "x";
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(CommandLineTest, RefusesBadInput) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Case is spelled out in each entry because a loop over a bare braced list must deduce one
    // element type. The whole message is compared, which also fixes which rule speaks first:
    // "--script s.txt" alone is answered with the need for --headless, not with a word about the
    // file.
    for (const Case& c :
         {Case{{"--fps", "0"}, "--fps takes 1 to 1000, not 0"},
          Case{{"--seed", "-1"}, "--seed takes a non-negative integer, not -1"},
          Case{{"--script"}, "--script needs a value"},
          Case{{"--script", "s.txt"}, "--script needs --headless"},
          Case{{"--headless"}, "--headless needs --script FILE or --monkey N"},
          Case{{"--headless", "--script", "/no/such/s.txt"},
               "--script /no/such/s.txt: no such file"},
          Case{{"--device", "/no/such.json"}, "--device /no/such.json: no such file"},
          Case{{"--mic-input", "/no/such.wav"}, "--mic-input /no/such.wav: no such file"},
          Case{{"--content", "/no/such/folder"}, "--content /no/such/folder: no such folder"},
          Case{{"--language", "XX"},
               "--language takes a code (EN RU CN JP DE PT FR ES IT KO TR UK PL) or a name "
               "(English, Russian, ...), not XX"},
          Case{{"--platform", "mars"}, "--platform is sim or system, not mars"},
          Case{{"--frobnicate"}, "unknown option --frobnicate"}}) {
        // A new string for each case, so the text of an earlier refusal cannot satisfy a later
        // comparison.
        std::string error;
        EXPECT_FALSE(ParseCommandLine(c.args, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(CommandLineTest, AcceptsLanguagesByCodeNameOrLocaleOnEitherPlatform) {
    for (const char* platform : {"sim", "system"}) {
        for (const char* language : {"RU", "jp", "Russian", "pt_BR.UTF-8"}) {
            std::string error;
            auto o = ParseCommandLine({"--platform", platform, "--language", language}, error);
            ASSERT_TRUE(o) << error;
            // The option keeps the text as it was given: "pt_BR.UTF-8" is accepted but not
            // shortened to a code at this stage.
            EXPECT_EQ(o->language, language);
        }
    }
}

TEST(CommandLineTest, AnErrorIsOneLineAndAPointerToHelp) {
    EXPECT_EQ(UsageError("unknown option --x"),
              "gigglewick: unknown option --x\ntry --help for the options\n");
}

}  // namespace
}  // namespace Gigglewick::Shell
