// soundforge: renders every sound the catalogues list into the build's content folder.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "forge/Forge.h"

namespace {

// Goes to stderr, leaving stdout to the keys that --list prints.
void Usage() {
    std::fprintf(stderr,
                 "usage: soundforge --catalogues DIR --out DIR [--stamp FILE] [--threads N]\n"
                 "                  [--only KEY_PREFIX]... [--verbose]\n"
                 "       soundforge --list    (prints every recipe key)\n");
}

}  // namespace

// Returns 0 on success, 1 when the run reports errors and 2 for a bad command line.
int main(int argc, char** argv) {
    SoundForge::Forge::Options options;
    // hardware_concurrency may return 0 when the count is unknown, which becomes 1. The default
    // stops at 4, so 16 cores still give 4, but --threads can ask for more.
    options.threads =
        static_cast<int>(std::min(4u, std::max(1u, std::thread::hardware_concurrency())));
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last matches no branch below and ends in the
        // usage text.
        const bool hasValue = i + 1 < argc;
        if (arg == "--catalogues" && hasValue) {
            options.catalogues = argv[++i];
        } else if (arg == "--out" && hasValue) {
            options.output = argv[++i];
        } else if (arg == "--stamp" && hasValue) {
            options.stamp = argv[++i];
        } else if (arg == "--threads" && hasValue) {
            // Text that is not a number gives 0, which Run raises to 1 thread.
            options.threads = std::atoi(argv[++i]);
        } else if (arg == "--only" && hasValue) {
            options.only.emplace_back(argv[++i]);
        } else if (arg == "--verbose") {
            verbose = true;
        } else if (arg == "--list") {
            // Acts as soon as it is reached, so it needs no folders and later arguments are not
            // looked at.
            for (const std::string& key : SoundForge::RecipeBook::All().Keys()) {
                std::printf("%s\n", key.c_str());
            }
            return 0;
        } else {
            Usage();
            return 2;
        }
    }
    if (options.catalogues.empty() || options.output.empty()) {
        Usage();
        return 2;
    }

    const auto start = std::chrono::steady_clock::now();
    const SoundForge::Forge::Result result = SoundForge::Forge::Run(options);
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Warnings are printed even when the run fails, and they do not change the exit code.
    for (const std::string& warning : result.warnings) {
        std::fprintf(stderr, "soundforge: warning: %s\n", warning.c_str());
    }
    for (const std::string& error : result.errors) {
        std::fprintf(stderr, "soundforge: error: %s\n", error.c_str());
    }
    if (!result.ok) {
        return 1;
    }
    // The loudness range starts inverted so that ordinary negative LUFS values replace both ends.
    // With no clips it prints as 0.00..-100.00.
    double low = 0.0, high = -100.0, length = 0.0;
    for (const auto& clip : result.clips) {
        if (verbose) {
            std::fprintf(stderr, "%-45s %6.2f LUFS %6.2f dBTP %5.2f s limiter %5.1f dB %d\n",
                         clip.job.assetKey.c_str(), clip.report.lufs, clip.report.truePeakDb,
                         clip.report.seconds, clip.report.limiterDb, clip.report.passes);
        }
        low = std::min(low, clip.report.lufs);
        high = std::max(high, clip.report.lufs);
        length += clip.report.seconds;
    }
    std::fprintf(stderr,
                 "soundforge: %zu clips, %.1f s of audio, loudness %.2f..%.2f LUFS, %.2f s\n",
                 result.clips.size(), length, low, high, elapsed);
    return 0;
}
