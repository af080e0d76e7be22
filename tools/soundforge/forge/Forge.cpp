/*
 * Drives a whole run from catalogues to written files. Run reads the jobs, narrows them by prefix,
 * stops if any recipe is missing, then lets several threads take clips from a shared counter. Each
 * clip goes through Make, which renders and masters it, and then to WavFile. Errors stay with
 * their clip until the threads have joined, when they are collected to decide the stamp and the
 * final result.
 */
#include "forge/Forge.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <thread>

#include "forge/WavFile.h"

namespace SoundForge {

// Mixes in one byte at a time, wrapping at 64 bits. The unsigned char keeps bytes above 127 from
// being sign-extended, and any change to the constants would reseed every clip.
std::uint64_t Forge::Seed(const std::string& recipeKey) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : recipeKey) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

bool Forge::Make(const ClipJob& job, const RecipeBook& book, std::vector<std::int16_t>& pcm,
                 Mastering::Report& report, std::string& error) {
    const Recipe* recipe = book.Find(job.recipeKey);
    if (recipe == nullptr) {
        error = "no recipe for \"" + job.recipeKey + "\"";
        return false;
    }
    // The generator is local and seeded from the key alone, so neither the thread nor the order of
    // the clips affects its numbers.
    Random random(Seed(job.recipeKey));
    Buffer audio = (*recipe)(random);
    return Mastering::Master(audio, job.targetLufs, pcm, report, error, job.maxSeconds);
}

Forge::Result Forge::Run(const Options& options, const RecipeBook& book) {
    Result result;
    std::vector<ClipJob> jobs;
    std::string error;
    if (!ClipList::Read(options.catalogues, jobs, error)) {
        result.errors.push_back(error);
        return result;
    }
    // Filtering comes before the recipe check, so a missing recipe outside the chosen prefixes
    // does not stop a partial run.
    if (!options.only.empty()) {
        std::erase_if(jobs, [&](const ClipJob& job) {
            return std::none_of(
                options.only.begin(), options.only.end(),
                [&](const std::string& prefix) { return job.recipeKey.starts_with(prefix); });
        });
    }
    // Every missing recipe is reported before any work, so one run names them all.
    for (const ClipJob& job : jobs) {
        if (book.Find(job.recipeKey) == nullptr) {
            result.errors.push_back(job.catalogue + ": sound \"" + job.recipeKey +
                                    "\" has no recipe in the sound forge");
        }
    }
    if (!result.errors.empty()) {
        return result;
    }
    // A recipe nobody asks for is usually a sound renamed in a catalogue but not here.
    if (options.only.empty()) {
        // Under a prefix filter this is skipped, since the recipes outside it would all look
        // unused.
        for (const std::string& key : book.Keys()) {
            const bool used = std::any_of(jobs.begin(), jobs.end(),
                                          [&](const ClipJob& job) { return job.recipeKey == key; });
            if (!used) {
                result.warnings.push_back("recipe \"" + key + "\" is in no catalogue");
            }
        }
    }

    // Sized before the threads start: each worker writes only to the slot of the index it took, so
    // the vector needs no lock and must not grow.
    result.clips.resize(jobs.size());
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        // The atomic increment hands out each index once, and a worker ends when it draws one past
        // the last job.
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            ClipResult& clip = result.clips[i];
            clip.job = jobs[i];
            std::vector<std::int16_t> pcm;
            if (!Make(clip.job, book, pcm, clip.report, clip.error)) {
                // A failed clip keeps its error and the worker moves on, so one run reports every
                // clip that failed.
                continue;
            }
            const std::filesystem::path path = options.output / clip.job.assetKey;
            std::error_code ec;
            std::filesystem::create_directories(path.parent_path(), ec);
            if (ec) {
                clip.error = path.parent_path().string() + ": " + ec.message();
                continue;
            }
            WavFile::Write(path, pcm, clip.error);
        }
    };
    const int threads = std::clamp(options.threads, 1, 16);
    std::vector<std::thread> pool;
    // Counting starts at 1 because the calling thread works too: 4 threads means 3 started here.
    for (int t = 1; t < threads; ++t) {
        pool.emplace_back(worker);
    }
    worker();
    for (std::thread& thread : pool) {
        thread.join();
    }

    for (const ClipResult& clip : result.clips) {
        if (!clip.error.empty()) {
            result.errors.push_back(clip.job.assetKey + ": " + clip.error);
        }
    }
    if (result.errors.empty() && !options.stamp.empty()) {
        std::ofstream stamp(options.stamp);
        for (const ClipResult& clip : result.clips) {
            stamp << clip.job.assetKey << '\t' << clip.report.lufs << '\t' << clip.report.truePeakDb
                  << '\t' << clip.report.seconds << '\n';
        }
        if (!stamp) {
            result.errors.push_back(options.stamp.string() + ": cannot be written");
        }
    }
    result.ok = result.errors.empty();
    return result;
}

}  // namespace SoundForge
