/*
 * Gathers the clip keys of a folder's JSON files into one map, then hands them out as a sorted
 * list. Read sorts the file names, parses each with Load and passes it to ReadGameSounds or
 * ReadCatalogue by its name. Both send their keys through AddJob, which checks them and merges
 * repeats in the shared map. The first failure at any step stops the whole read with a message in
 * `error`.
 */
#include "forge/ClipList.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

namespace SoundForge {

namespace {

using Json = nlohmann::json;

bool Load(const std::filesystem::path& path, Json& json, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path.string() + ": cannot be read";
        return false;
    }
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // for the test below instead of a throw.
    json = Json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = path.string() + ": not a JSON object";
        return false;
    }
    return true;
}

// Adds one clip unless its key is already there. A repeat at the same loudness is accepted but
// changes nothing: the first job stays whole, with its own catalogue and maxSeconds. A repeat at
// another loudness is an error, as one file cannot meet two targets.
bool AddJob(std::map<std::string, ClipJob>& jobs, const std::string& assetKey,
            const std::string& catalogue, double lufs, std::string& error,
            double maxSeconds = 4.0) {
    const std::string suffix = ".wav";
    // The length test must come first: it keeps the subtraction from wrapping and gives front() a
    // character to read. It also refuses a bare ".wav". Two dots are refused anywhere in the key,
    // so "a..b.wav" fails as well.
    if (assetKey.size() <= suffix.size() ||
        assetKey.compare(assetKey.size() - suffix.size(), suffix.size(), suffix) != 0 ||
        assetKey.find("..") != std::string::npos || assetKey.front() == '/') {
        error =
            catalogue + ": clip key \"" + assetKey + "\" must be a relative path ending in .wav";
        return false;
    }
    ClipJob job{assetKey, assetKey.substr(0, assetKey.size() - suffix.size()), catalogue, lufs,
                maxSeconds};
    const auto [it, inserted] = jobs.emplace(assetKey, job);
    if (!inserted && it->second.targetLufs != lufs) {
        error = catalogue + ": clip \"" + assetKey + "\" asked for at two loudness targets";
        return false;
    }
    return true;
}

// Builds each key from the category's folder and the sound's name: category "Farm Animals" with
// sound "Angry Cow" gives "FarmAnimals/Angry Cow.wav". Only the category loses its spaces.
bool ReadCatalogue(const std::filesystem::path& path, const Json& json,
                   std::map<std::string, ClipJob>& jobs, std::string& error) {
    const std::string name = path.filename().string();
    const auto categories = json.find("_soundCategories");
    if (categories == json.end() || !categories->is_array()) {
        error = name + ": no \"_soundCategories\" list";
        return false;
    }
    for (const Json& category : *categories) {
        // The contains() tests must precede the indexing, because operator[] on a const JSON
        // object requires the key to exist.
        if (!category.is_object() || !category.contains("key") || !category["key"].is_string() ||
            !category.contains("soundKeys") || !category["soundKeys"].is_array()) {
            error = name + ": a category needs a string \"key\" and a \"soundKeys\" list";
            return false;
        }
        const std::string folder = ClipList::FormattedKey(category["key"].get<std::string>());
        for (const Json& sound : category["soundKeys"]) {
            if (!sound.is_string() || sound.get<std::string>().empty()) {
                error = name + ": category \"" + category["key"].get<std::string>() +
                        "\" has a sound key that is not a non-empty string";
                return false;
            }
            const std::string key = folder + "/" + sound.get<std::string>() + ".wav";
            if (!AddJob(jobs, key, name, ClipList::TargetLufs, error)) {
                return false;
            }
        }
    }
    return true;
}

// "packs" is required, while "music" and "click" may be absent. Packs are read first, so a clip
// also named further down keeps the job its pack made.
bool ReadGameSounds(const Json& json, std::map<std::string, ClipJob>& jobs, std::string& error) {
    const std::string name = ClipList::GameSoundsFile;
    const auto packs = json.find("packs");
    if (packs == json.end() || !packs->is_object()) {
        error = name + ": no \"packs\" object";
        return false;
    }
    for (const auto& [pack, clips] : packs->items()) {
        if (!clips.is_array()) {
            error = name + ": pack \"" + pack + "\" is not a list of clip keys";
            return false;
        }
        for (const Json& clip : clips) {
            if (!clip.is_string() ||
                !AddJob(jobs, clip.get<std::string>(), name, ClipList::TargetLufs, error)) {
                // AddJob sets a message whenever it fails, so an empty one here means the clip was
                // not a string. This relies on `error` being empty on entry.
                if (error.empty()) {
                    error = name + ": pack \"" + pack + "\" holds a clip key that is not a string";
                }
                return false;
            }
        }
    }
    if (json.contains("music")) {
        const Json& music = json["music"];
        if (!music.is_array()) {
            error = name + ": \"music\" is not a list of clip keys";
            return false;
        }
        for (const Json& clip : music) {
            if (!clip.is_string() ||
                !AddJob(jobs, clip.get<std::string>(), name, ClipList::TargetLufs, error,
                        ClipList::MusicMaxSeconds)) {
                if (error.empty()) {
                    error = name + ": \"music\" holds a clip key that is not a string";
                }
                return false;
            }
        }
    }
    if (json.contains("click")) {
        const Json& click = json["click"];
        // The default is wrapped in Json so that a value of the wrong type comes back unchanged
        // and fails the is_number test, where a plain double default would make value() throw.
        const Json lufs = json.value("clickLoudness", Json(ClipList::TargetLufs));
        if (!click.is_string() || !lufs.is_number()) {
            error = name + ": \"click\" must be a clip key and \"clickLoudness\" a number";
            return false;
        }
        // A click clip that a pack already lists passes only at the same loudness: -20 here
        // against the pack's -16 is an error.
        return AddJob(jobs, click.get<std::string>(), name, lufs.get<double>(), error);
    }
    return true;
}

}  // namespace

// Shifts the other characters forward and cuts off the leftover tail. Only the plain space goes,
// and "Farm Animals" and "FarmAnimals" end up sharing a folder.
std::string ClipList::FormattedKey(const std::string& categoryKey) {
    std::string key = categoryKey;
    key.erase(std::remove(key.begin(), key.end(), ' '), key.end());
    return key;
}

bool ClipList::Read(const std::filesystem::path& cataloguesDir, std::vector<ClipJob>& jobs,
                    std::string& error) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // With an error code, a folder that cannot be opened gives an empty loop rather than a throw,
    // and the check after it reports the reason.
    for (const auto& entry : std::filesystem::directory_iterator(cataloguesDir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    if (ec) {
        error = cataloguesDir.string() + ": " + ec.message();
        return false;
    }
    // Directory order is unspecified. Sorting fixes which catalogue a shared clip is credited to
    // and which error is met first.
    std::sort(files.begin(), files.end());
    std::map<std::string, ClipJob> byKey;
    for (const auto& file : files) {
        Json json;
        if (!Load(file, json, error)) {
            return false;
        }
        const bool ok = file.filename() == GameSoundsFile ? ReadGameSounds(json, byKey, error)
                                                          : ReadCatalogue(file, json, byKey, error);
        if (!ok) {
            return false;
        }
    }
    // The caller's list is replaced only here, so a failed read leaves it as it was. The map's
    // order makes the result sorted by asset key.
    jobs.clear();
    for (auto& [key, job] : byKey) {
        jobs.push_back(std::move(job));
    }
    return true;
}

}  // namespace SoundForge
