/*
 * Runs the app binary as a child process on content roots that each hold one broken file, and
 * checks both its validation mode and its headless start. A table of cases gives the file, a
 * function that builds its bytes, and the text expected from each mode; small builders make the
 * larger inputs at run time. Each case starts from an emptied temporary folder: the file is
 * written, validation runs, then the start runs, unless a sanitised build skips it. Exit code and
 * output of each run come back together as one value.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace Gigglewick::Shell {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int code = -1;  // exit code, or 128 + signal
    std::string output;
};

// popen hands the line to a shell, which splits it at blanks, so callers pass paths without blanks
// or shell characters. Standard error is folded into the pipe, so messages on either stream can be
// searched.
Outcome RunApp(const std::string& arguments) {
    // The app finds its content by itself; the test environment's roots would hide --content.
    const std::string command =
        "env -u GW_CONTENT_DIRS " + std::string(GW_APP_BINARY) + " " + arguments + " 2>&1";
    Outcome out;
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[4096];
    size_t n = 0;
    // Reading up to the end of the stream before pclose matters: a child that still writes would
    // block on a full pipe, or get SIGPIPE if the pipe were closed early. Appending by length
    // keeps NUL bytes in the output.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        out.output.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    // A shell that outlives the app reports its death by a signal as exit code 128 + signal; a
    // shell replaced by the app dies of the signal itself. Both branches give the same number, for
    // example 139 for signal 11.
    out.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return out;
}

// Builds a 16-bit PCM clip in memory. The size claimed in the headers and the number of sample
// bytes that follow are separate arguments, so the two can be made to disagree. With 0 channels
// the byte rate and the block size become 0 as well.
std::string Wav(uint16_t channels, uint32_t dataBytes, size_t realBytes) {
    std::string w = "RIFF";
    // Writes the low byte first, as RIFF requires, whatever the byte order of the machine: 44100
    // is 0xAC44 and comes out as 44 AC 00 00.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            w.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        w.push_back(static_cast<char>(v));
        w.push_back(static_cast<char>(v >> 8));
    };
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 8 + 16 of the format chunk
    // and 8 of the data header make 36, so 400 data bytes give 436.
    u32(36 + dataBytes);
    w += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(channels);
    u32(44100);
    u32(44100 * 2 * channels);
    u16(static_cast<uint16_t>(2 * channels));
    u16(16);
    w += "data";
    u32(dataBytes);
    w.append(realBytes, '\x10');
    return w;
}

// Each step adds an opening and its matching closing text, so the JSON stays well formed at any
// depth and only the nesting can be refused. Building it in a loop keeps the test's own stack
// flat. Depth 0 gives the leaf alone.
std::string DeepTemplate(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += R"({"name":"N","components":[{"type":"RectTransform"}],"children":[)";
        close += "]}";
    }
    return open + R"({"name":"Leaf"})" + close;
}

// The first part stands without a comma, so each sphere can bring its own in front and a count of
// 0 still gives a valid list. A count of 3000 yields 3001 parts, with spheres S0 to S2999.
std::string ManySpheres(int count) {
    std::string parts = R"({"name":"Body","primitive":"sphere"})";
    for (int i = 0; i < count; ++i) {
        parts += R"(,{"name":"S)" + std::to_string(i) +
                 R"(","primitive":"sphere","params":{"segments":16,"rings":10}})";
    }
    return R"({"parts":[)" + parts + "]}";
}

// Both arguments are pasted in unescaped. A category may therefore carry a JSON escape that
// reaches the app's parser as written, and the special text must be empty or complete JSON
// objects. The one sound key, Moo, is why a category of "../../etc" is expected back as
// "../../etc/Moo.wav".
std::string Catalogue(const std::string& category, const std::string& special) {
    return R"({"_soundCategories":[{"key":")" + category +
           R"(","type":0,"spriteIcon":"sprites/icons/Cow.png","modelIcon":"models/Cow.json",)"
           R"("soundKeys":["Moo"]}],"_specialScreens":[)" +
           special + "]}";
}

// The content is a function, so a large input is built only when its case runs. An empty start
// text drops the search in the output, but a start that does run must still end with code 0 or 1.
struct Case {
    const char* name;
    const char* file;  // under the extra content root
    std::function<std::string()> content;
    const char* validation;  // what --validate-content reports
    const char* start;       // what a headless start logs; empty: the start does not read it
};

// Broken content, each case in a content root of its own in front of the app's: validation
// reports it (exit 1), and a headless start says what is wrong without crashing.
TEST(BrokenContentProcessTest, ValidationReportsWhatTheStartRefuses) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path base = fs::temp_directory_path() / ("gw_broken_" + std::to_string(::getpid()));
    const Case cases[] = {
        {"font list with a number", "fonts.json",
         [] { return std::string(R"({"families":{"Regular":["DejaVuSans",5]}})"); },
         "families.Regular[1]: expected a face name, found 5",
         "families.Regular[1]: expected a face name, found 5"},
        {"font language with null", "fonts.json",
         [] { return std::string(R"({"languages":{"ja":[null]}})"); },
         "languages.ja[0]: expected a face name, found null", ""},
        {"font face is a device", "fonts.json",
         [] { return std::string(R"({"faces":{"DejaVuSans":"/dev/zero"}})"); },
         "\"/dev/zero\": is not a regular file", ""},
        {"dictionary with a DOCTYPE", "localization/Localization.xml",
         [] {
             // The EN text refers to the entity that the DOCTYPE declares, so the declaration is
             // really used.
             return std::string(
                 "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"b\">]><d><k EN=\"&a;\" "
                 "RU=\"a\" CN=\"a\" JP=\"a\" DE=\"a\" PT=\"a\"/></d>");
         },
         "contains a DOCTYPE", "contains a DOCTYPE"},
        {"dictionary over 4 MiB", "localization/Localization.xml",
         [] { return "<d>" + std::string(5u << 20, ' ') + "</d>"; },
         "bytes, more than the limit of 4194304", "bytes, more than the limit of 4194304"},
        {"empty clip", "GameSounds/Hit/0.wav", [] { return std::string(); },
         "GameSounds/Hit/0.wav: cannot be played: the file is empty", ""},
        {"garbage clip", "GameSounds/Hit/1.wav", [] { return std::string(300, '\x7f'); },
         "GameSounds/Hit/1.wav: cannot be played", ""},
        {"clip without channels", "GameSounds/Hit/2.wav", [] { return Wav(0, 400, 400); },
         "GameSounds/Hit/2.wav: cannot be played", ""},
        {"corrupt picture", "sprites/circle.png",
         [] {
             // The length of 15 is the 8-byte PNG signature plus the 7 letters that stand where
             // the first chunk belongs.
             return std::string(
                 "\x89PNG\r\n\x1a\n"
                 "garbage",
                 15);
         },
         "sprites/circle.png: cannot be drawn", ""},
        {"picture of 16384 squared", "sprites/circle.png",
         [] {
             // Signature, then the IHDR chunk: length, type, 13 bytes of header, an unread CRC.
             return std::string(
                 "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x40\0\0\0\x40\0\x08\x06\0\0\0\0\0\0\0", 33);
         },
         "its size 16384 x 16384 exceeds the limit of 4096 x 4096", ""},
        {"model of 3,000 extra spheres", "models/Cow.json", [] { return ManySpheres(3000); },
         "a model has at most", "a model has at most"},
        {"template nested 5,000 deep", "templates/screens/Loading.json",
         [] { return DeepTemplate(5000); }, "objects nested more than 64 deep",
         "No screen template of type 1"},
        {"template without a RectTransform", "templates/widgets/CategoryButton.json",
         [] { return std::string(R"({"name":"CategoryButton"})"); },
         "templates/widgets/CategoryButton.json: its root has no RectTransform", ""},
        {"sound service config of the wrong types", "config/SoundServiceConfig.json",
         [] { return std::string(R"({"type":"SoundServiceConfig","soundPacks":5})"); },
         "SoundServiceConfig: field \"soundPacks\": expected an array",
         "SoundServiceConfig: field \"soundPacks\": expected an array"},
        {"default profile of the wrong types", "profiles/DefaultProfile.json",
         [] {
             // The text value sits inside nested objects, so the expected message has to carry the
             // whole dotted path to the field.
             return std::string(
                 R"({"type":"DefaultProfile","profileData":{"IternalData":{"SessionNum":"x"}}})");
         },
         "field \"profileData.IternalData.SessionNum\": expected an integer",
         "field \"profileData.IternalData.SessionNum\": expected an integer"},
        {"clip key leaving the content", "catalogues/Broken.json",
         [] { return Catalogue("../../etc", ""); }, "missing asset \"../../etc/Moo.wav\"", ""},
        {"NUL inside a key", "catalogues/Broken.json",
         [] { return Catalogue("Cow\\u0000Tail", ""); }, "Cow\\x00Tail", ""},
        {"special entry without a screen template", "catalogues/Broken.json",
         [] {
             return Catalogue("Cows", R"({"nameKey":"special_x","screenType":1048576,)"
                                      R"("modelIcon":"models/Cow.json"})");
         },
         "special entry \"special_x\": no screen template of type 1048576", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's broken file together with the data folder and pictures of
        // its start; otherwise a later case could fail for an earlier one's reason.
        fs::remove_all(base);
        const fs::path root = base / "content";
        fs::create_directories((root / c.file).parent_path());
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the app opens it. Binary mode keeps the bytes as built.
        std::ofstream(root / c.file, std::ios::binary) << c.content();
        // Into the menu, and one frame drawn (pictures load when first drawn).
        std::ofstream(base / "start.txt") << "wait 8\nscreenshot start.png\n";

        Outcome validation = RunApp("--validate-content --content " + root.string());
        // The code must be exactly 1: 0 would mean the broken file went unnoticed, and 128 or more
        // that the app died of a signal.
        EXPECT_EQ(validation.code, 1) << validation.output;
        EXPECT_NE(validation.output.find(c.validation), std::string::npos) << validation.output;

#if defined(__SANITIZE_ADDRESS__)
        if (!*c.start) {
            continue;  // a sanitised start costs seconds; the optimised run covers the rest
        }
#endif
        Outcome start = RunApp("--headless --content " + root.string() + " --data-dir " +
                               (base / "data").string() + " --screenshot-dir " + base.string() +
                               " --script " + (base / "start.txt").string());
        // A start may finish its script or stop with an error. A crash shows up as 128 + signal
        // and fails here.
        EXPECT_TRUE(start.code == 0 || start.code == 1) << start.code << "\n" << start.output;
        if (*c.start) {
            EXPECT_NE(start.output.find(c.start), std::string::npos) << start.output;
        }
    }
    fs::remove_all(base);
}

}  // namespace
}  // namespace Gigglewick::Shell
