/*
 * Turns the argument list into Options, or into nothing plus a one-line error. A single pass reads
 * the options and checks each value by itself; rules that involve several options follow the loop,
 * so the order on the command line does not matter to them. Last come the checks that named input
 * files and folders exist. The first problem found ends the parse.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <filesystem>

#include "platform/SystemLanguage.h"

namespace Gigglewick::Shell {
namespace {

// Accepts only a whole decimal number within min and max, both included. The pointer test rejects
// trailing text: for "12x" from_chars reads 12 and stops at the x, short of the end. Empty text
// and values too large for long long come back as an error code. The caller must ignore out on
// failure, since it may already be written: "2000" against a maximum of 1000 returns false with
// out at 2000.
bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && out >= min && out <= max;
}

}  // namespace

std::string Usage() {
    return "usage: gigglewick [options]\n"
           "  (no options)            open the app in a window\n"
           "  --headless --script F   run scenario F on the virtual clock; exit 0 when every\n"
           "                          expectation held, 1 otherwise\n"
           "  --headless --monkey N   N random user actions on what is on screen (--seed S\n"
           "                          picks the run); prints the longest frame and the memory\n"
           "  --data-dir DIR          persistent data folder (default: the XDG data folder)\n"
           "  --device FILE           simulated device profile (JSON)\n"
           "  --language CODE         system language of the simulated device (EN, RU, ...)\n"
           "  --seed N                seed of the random source\n"
           "  --fps N                 headless frames per second (default 60)\n"
           "  --record-audio OUT.wav  write the mixed output as 16-bit PCM WAV\n"
           "  --mic-input IN.wav      feed the microphone from a file (in a window, in real time)\n"
           "  --screenshot-dir DIR    where relative screenshot names go\n"
           "  --platform sim|system   simulated device (default) or the real system\n"
           "  --content DIR           add a content root (searched before the built-in ones)\n"
           "  --validate-content      check every scene, template, asset and key, then exit\n"
           "  --gallery               open the UI gallery (every widget) instead of the app\n"
           "  --list-notifications    print the notifications the data folder holds, then exit\n";
}

std::string UsageError(const std::string& message) {
    return "gigglewick: " + message + "\ntry --help for the options\n";
}

// An option given twice keeps its last value, except --content, which adds a folder each time in
// the order given.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i past it, so the loop does not read the value as an
        // option. Whatever follows is taken, even text that starts with dashes: "--script
        // --headless" names a script called "--headless".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--validate-content") {
            o.validateContent = true;
        } else if (a == "--list-notifications") {
            o.listNotifications = true;
        } else if (a == "--gallery") {
            o.firstScene = "scenes/Gallery.json";
        } else if (a == "--help" || a == "-h") {
            // Only sets a flag; parsing goes on, so a later mistake is still reported as an error.
            o.help = true;
        } else if (a == "--script" || a == "--data-dir" || a == "--device" ||
                   a == "--record-audio" || a == "--mic-input" || a == "--screenshot-dir" ||
                   a == "--content") {
            // The value is read once for the whole group, and the tests below then store it.
            // Calling value in each of them would repeat the bounds check and the step over the
            // argument.
            if (!value(v)) {
                return std::nullopt;
            }
            if (a == "--script")
                o.script = v;
            if (a == "--data-dir")
                o.dataDir = v;
            if (a == "--device")
                o.deviceProfile = v;
            if (a == "--record-audio")
                o.recordAudio = v;
            if (a == "--mic-input")
                o.micInput = v;
            if (a == "--screenshot-dir")
                o.screenshotDir = v;
            if (a == "--content")
                o.contentDirs.emplace_back(v);
        } else if (a == "--language") {
            if (!value(o.language)) {
                return std::nullopt;
            }
            // The text is only checked here and stored as typed; the device parses it again when
            // it is created.
            if (Platform::ParseSystemLanguage(o.language) == Platform::SystemLanguage::Unknown) {
                std::string codes;
                for (const std::string& code : Platform::SystemLanguageCodes()) {
                    codes += (codes.empty() ? "" : " ") + code;
                }
                error = "--language takes a code (" + codes +
                        ") or a name (English, Russian, ...), not " + o.language;
                return std::nullopt;
            }
        } else if (a == "--platform") {
            if (!value(o.platform)) {
                return std::nullopt;
            }
            if (o.platform != "sim" && o.platform != "system") {
                error = "--platform is sim or system, not " + o.platform;
                return std::nullopt;
            }
        } else if (a == "--monkey") {
            long long n = 0;
            if (!value(v)) {
                return std::nullopt;
            }
            // Zero is refused, which lets a monkeyEvents of 0 mean below that the option was not
            // given.
            if (!ParseInt(v, 1, 1LL << 40, n)) {
                error = "--monkey takes a number of events, not " + v;
                return std::nullopt;
            }
            o.monkeyEvents = n;
        } else if (a == "--seed" || a == "--fps") {
            long long n = 0;
            if (!value(v)) {
                return std::nullopt;
            }
            bool seed = a == "--seed";
            // One call serves both options with different ranges: a seed runs from 0 to 2 to the
            // power 62, and fps from 1 to 1000. So "--seed 0" passes, while "--fps 0" and "--seed
            // -1" are refused. The upper bounds also make the two casts below lossless.
            if (!ParseInt(v, seed ? 0 : 1, seed ? (1LL << 62) : 1000, n)) {
                error =
                    a + " takes " + (seed ? "a non-negative integer" : "1 to 1000") + ", not " + v;
                return std::nullopt;
            }
            if (seed) {
                o.seed = static_cast<uint64_t>(n);
            } else {
                o.fps = static_cast<int>(n);
            }
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    if (!o.script.empty() && !o.headless) {
        error = "--script needs --headless";
        return std::nullopt;
    }
    if (o.monkeyEvents > 0 && (!o.headless || !o.script.empty())) {
        error = "--monkey needs --headless and no --script";
        return std::nullopt;
    }
    // A headless run has no user to drive or end it, so it needs a script or a monkey count,
    // unless it only validates content.
    if (o.headless && o.script.empty() && !o.validateContent && o.monkeyEvents == 0) {
        error = "--headless needs --script FILE or --monkey N";
        return std::nullopt;
    }
    // Named inputs that are not there: the run would only fail later, less clearly.
    namespace fs = std::filesystem;
    // Passing an error code selects the overloads that do not throw; a path that cannot be
    // examined then counts as missing.
    std::error_code ec;
    for (const auto& dir : o.contentDirs) {
        if (!fs::is_directory(dir, ec)) {
            error = "--content " + dir.string() + ": no such folder";
            return std::nullopt;
        }
    }
    // Only inputs are checked. Output paths such as --record-audio may name something that does
    // not exist yet. The pairs hold pointers to the option fields, and an empty path means the
    // option was not given.
    for (const auto& [flag, file] :
         {std::pair{"--script", &o.script}, std::pair{"--device", &o.deviceProfile},
          std::pair{"--mic-input", &o.micInput}}) {
        if (!file->empty() && !fs::is_regular_file(*file, ec)) {
            error = std::string(flag) + " " + file->string() + ": no such file";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace Gigglewick::Shell
