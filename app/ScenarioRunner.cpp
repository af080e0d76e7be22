/*
 * Reads a script line by line, splits each line into words and hands them to the command
 * registered under the first word, stopping at the first failure. Commands and conditions sit in
 * two maps; the constructor fills in the basic ones and other classes add theirs through the same
 * two calls. `expect` and `wait-until` are commands that pass their words on to a condition, which
 * reports a malformed call in `error` and an unmet one in `found`. Nothing steps frames between
 * commands, so a condition sees the state that the commands before it left.
 */
#include "app/ScenarioRunner.h"

#include <sstream>

#include "engine/core/RegularFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "app/GameDataProbe.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/AssetLoader.h"
#include "platform/sim/SimDevice.h"

namespace Gigglewick::Shell {

// The lambdas keep `this`, so the runner has to stay at the same address for as long as its
// commands can be called.
ScenarioRunner::ScenarioRunner(Application& app) : _app(app) {
    AddCommand("frames", [this](const auto& args, std::string& failure) {
        long long n = 0;
        if (args.size() != 1 ||
            std::from_chars(args[0].data(), args[0].data() + args[0].size(), n).ec != std::errc() ||
            n < 0) {
            failure = "frames takes a count of frames";
            return false;
        }
        AdvanceFrames(n);
        return true;
    });
    AddCommand("wait", [this](const auto& args, std::string& failure) {
        if (args.size() != 1) {
            failure = "wait takes seconds";
            return false;
        }
        long long frames = FramesFor(args[0], failure);
        if (frames < 0) {
            return false;
        }
        AdvanceFrames(frames);
        return true;
    });
    AddCommand("wait-until", [this](const auto& args, std::string& failure) {
        if (args.size() < 2) {
            failure = "wait-until takes a condition and a timeout in seconds";
            return false;
        }
        // The last word is the time limit and the words before it are the condition: `active title
        // 5` waits up to 5 s for `active title`.
        long long limit = FramesFor(args.back(), failure);
        if (limit < 0) {
            return false;
        }
        std::vector<std::string> condition(args.begin(), args.end() - 1);
        // The condition is tested before the first step and again after each one. A limit of 60
        // frames gives up to 61 tests, and a limit of 0 gives a single test with no frame stepped.
        for (long long i = 0;; ++i) {
            Result r = Evaluate(condition);
            // A malformed condition cannot come true later, so it ends the wait at once.
            if (!r.error.empty()) {
                failure = r.error;
                return false;
            }
            if (r.holds) {
                return true;
            }
            if (i >= limit) {
                failure = "timed out after " + args.back() + " s waiting for " + r.expected +
                          ", found " + r.found;
                return false;
            }
            AdvanceFrames(1);
        }
    });
    AddCommand("expect", [this](const auto& args, std::string& failure) {
        Result r = Evaluate(args);
        if (!r.error.empty()) {
            failure = r.error;
            return false;
        }
        if (!r.holds) {
            failure = "expected " + r.expected + ", found " + r.found;
        }
        return r.holds;
    });
    AddCommand("restart", [this](const auto& args, std::string& failure) {
        if (!args.empty()) {
            failure = "restart takes no arguments";
            return false;
        }
        if (!_app.Restart()) {
            failure = "the app did not start again";
            return false;
        }
        return true;
    });
    AddCommand("device", [this](const auto& args, std::string& failure) {
        if (args.size() != 2) {
            failure = "device takes KEY VALUE";
            return false;
        }
        if (!_app.SimDevice()) {
            failure = "device needs the simulated platform";
            return false;
        }
        return _app.SimDevice()->Apply(args[0], args[1], failure);
    });

    // Plays one clip by asset key to its end, outside the app's screens: for listening to the
    // whole catalogue (content/scenarios/AllSounds.txt) with --record-audio.
    AddCommand("play-clip", [this](const auto& args, std::string& failure) {
        if (args.size() != 1) {
            failure = "play-clip takes an asset key";
            return false;
        }
        std::shared_ptr<Engine::AudioClip> clip;
        bool done = false;
        _app.Runtime().Assets().Load<Engine::AudioClip>(args[0],
                                                        [&](std::shared_ptr<Engine::AudioClip> c) {
                                                            clip = std::move(c);
                                                            done = true;
                                                        });
        for (int i = 0; i < 10 * _app.GetOptions().fps && !done; ++i) {
            AdvanceFrames(1);
        }
        if (!clip) {
            failure = "clip \"" + args[0] + "\" did not load";
            return false;
        }
        auto player = _app.Audio().System().CreatePlayer();
        player->SetClip(clip);
        player->Play();
        // One frame more than the rounded length, because rounding may cut the end: 1.005 s at 60
        // fps is 60.3 frames, rounds to 60 and plays for 61.
        AdvanceFrames(std::llround(clip->Length() * _app.GetOptions().fps) + 1);
        // The player goes before the clip's key is released, so nothing plays the clip any more at
        // that point.
        player.reset();
        _app.Runtime().Assets().Release(args[0]);
        return true;
    });
    // Both look at the lines written since the app last started (a restart begins anew).
    for (bool wanted : {true, false}) {
        AddCondition(wanted ? "log" : "no-log", [this, wanted](const auto& args) {
            Result r;
            const std::string name = wanted ? "log" : "no-log";
            if (args.size() != 1) {
                r.error = "expect " + name + " takes one \"TEXT\"";
                return r;
            }
            r.expected =
                std::string(wanted ? "a" : "no") + " log line containing \"" + args[0] + "\"";
            r.found = "no such line";
            const auto& lines = _app.LogLines();
            // One match decides both forms: `log` holds, while `no-log` fails and shows the
            // offending line as what was found.
            for (size_t i = _app.LogStart(); i < lines.size(); ++i) {
                if (lines[i].message.find(args[0]) != std::string::npos) {
                    r.found = lines[i].message;
                    r.holds = wanted;
                    return r;
                }
            }
            r.holds = !wanted;
            return r;
        });
    }
    AddCondition("playing", [this](const auto& args) {
        Result r;
        int wanted = 0;
        if (args.size() != 1 ||
            std::from_chars(args[0].data(), args[0].data() + args[0].size(), wanted).ec !=
                std::errc()) {
            r.error = "expect playing takes a number of players";
            return r;
        }
        int playing = _app.Audio().System().PlayingCount();
        r.expected = std::to_string(wanted) + " playing";
        r.found = std::to_string(playing) + " playing";
        r.holds = playing == wanted;
        return r;
    });
    AddCondition("data", [](const auto& args) {
        Result r;
        if (args.size() != 2) {
            r.error = "expect data takes a JSON pointer and a JSON value";
            return r;
        }
        // With exceptions off, bad text comes back as a discarded value. A JSON string needs
        // quotes of its own, which the script has to escape: `"\"abc\""` arrives here as `"abc"`.
        nlohmann::json wanted = nlohmann::json::parse(args[1], nullptr, false);
        if (wanted.is_discarded()) {
            r.error = "expect data: " + args[1] + " is not a JSON value";
            return r;
        }
        r.expected = "data " + args[0] + " to be " + wanted.dump();
        nlohmann::json data;
        std::string why;
        // No data is an unmet condition and not an error, so `wait-until` goes on trying.
        if (!GameDataProbe::Snapshot(data, why)) {
            r.found = why;
            return r;
        }
        nlohmann::json::json_pointer pointer;
        try {
            pointer = nlohmann::json::json_pointer(args[0]);
        } catch (const nlohmann::json::exception&) {
            r.error = "expect data: " + args[0] + " is not a JSON pointer";
            return r;
        }
        // Looked up first because indexing a non-const value with a pointer would create the
        // missing field as null, and an expected `null` would then match.
        if (!data.contains(pointer)) {
            r.found = "no such field";
            return r;
        }
        const nlohmann::json& actual = data[pointer];
        r.found = actual.dump();
        // Numbers at the top match within 0.000001, so 0.1 + 0.2 passes for 0.3. Numbers inside an
        // array or object fall under the exact comparison.
        if (actual.is_number() && wanted.is_number()) {
            r.holds = std::fabs(actual.get<double>() - wanted.get<double>()) <= 1e-6;
        } else {
            r.holds = actual == wanted;
        }
        return r;
    });
}

// A second command under the same name replaces the first.
void ScenarioRunner::AddCommand(const std::string& name, Command command) {
    _commands[name] = std::move(command);
}

void ScenarioRunner::AddCondition(const std::string& name, Condition condition) {
    _conditions[name] = std::move(condition);
}

long long ScenarioRunner::FramesFor(const std::string& seconds, std::string& error) const {
    double s = 0;
    auto [ptr, ec] = std::from_chars(seconds.data(), seconds.data() + seconds.size(), s);
    if (ec != std::errc() || ptr != seconds.data() + seconds.size() || s < 0 || s > 86400) {
        error = "\"" + seconds + "\" is not a number of seconds";
        return -1;
    }
    return std::llround(s * _app.GetOptions().fps);
}

void ScenarioRunner::AdvanceFrames(long long frames) {
    for (long long i = 0; i < frames; ++i) {
        _app.StepFrame();
    }
}

// The first word names the condition and the rest are its arguments. A missing or unknown name is
// an `error`, so `wait-until` stops at once instead of running into its time limit.
ScenarioRunner::Result ScenarioRunner::Evaluate(const std::vector<std::string>& condition) {
    if (condition.empty()) {
        Result r;
        r.error = "missing condition";
        return r;
    }
    auto it = _conditions.find(condition[0]);
    if (it == _conditions.end()) {
        Result r;
        r.error = "unknown condition \"" + condition[0] + "\"";
        return r;
    }
    return it->second(std::vector<std::string>(condition.begin() + 1, condition.end()));
}

// Needs at least one word, since the first one picks the command; `Run` leaves out blank lines for
// this reason.
bool ScenarioRunner::Execute(const std::vector<std::string>& words, std::string& failure) {
    auto it = _commands.find(words[0]);
    if (it == _commands.end()) {
        failure = "unknown command \"" + words[0] + "\"";
        return false;
    }
    return it->second(std::vector<std::string>(words.begin() + 1, words.end()), failure);
}

// Quotes group text but are not kept: `tap name:"Play Now"` gives `tap` and `name:Play Now`. A `#`
// starts a comment only where a word would begin, so `a#b` stays one word, and `""` gives an empty
// word.
bool ScenarioRunner::Tokenize(const std::string& line, std::vector<std::string>& words,
                              std::string& error) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#') {
            break;
        }
        // A word runs to the next blank; quoted stretches inside it may hold blanks.
        std::string word;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            if (line[i] != '"') {
                word += line[i++];
                continue;
            }
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // Inside quotes a backslash adds the next character as it is, so `\n` gives a
                // plain n. Outside quotes a backslash has no special meaning.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    word += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    word += line[i++];
                }
            }
            if (!closed) {
                error = "unterminated quoted text";
                return false;
            }
        }
        words.push_back(std::move(word));
    }
    return true;
}

int ScenarioRunner::Run(const std::filesystem::path& script) {
    std::string error;
    auto text = Engine::RegularFile::Read(script, 4u << 20, error);
    if (!text) {
        std::fprintf(stderr, "scenario %s\n", error.c_str());
        return 1;
    }
    std::istringstream in(*text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before the line is split, so that blank and comment lines keep the number in
        // step with the file, starting at 1.
        ++number;
        std::vector<std::string> words;
        std::string failure;
        if (!Tokenize(line, words, failure) || (!words.empty() && !Execute(words, failure))) {
            std::fprintf(stderr, "%s:%d: %s\n", script.string().c_str(), number, failure.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace Gigglewick::Shell
