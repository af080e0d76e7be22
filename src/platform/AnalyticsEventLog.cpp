/*
 * Stores analytics events as one JSON object per line and reads them back. Append builds the line
 * before taking the lock, then opens, writes, flushes and closes the file within it, so threads
 * sharing one object cannot mix their lines. Read works on a path alone, takes no lock and drops
 * what it cannot parse.
 */
#include "platform/AnalyticsEventLog.h"

#include <cstdio>
#include <fstream>

#include "engine/core/Log.h"
#include "platform/Device.h"

namespace Platform {

bool AnalyticsEventLog::Append(const std::string& time, const std::string& name,
                               const nlohmann::json& parameters) {
    // The ordered variant keeps insertion order, so a line starts with time and name; plain json
    // would sort the keys.
    nlohmann::ordered_json line;
    line["time"] = time;
    line["name"] = name;
    // Null, an array or a scalar becomes {}, so the stored field is an object in every line.
    line["parameters"] = parameters.is_object() ? parameters : nlohmann::json::object();
    // Indent -1 keeps the object on one line, with newlines inside strings escaped. The replace
    // handler substitutes invalid UTF-8, where the default handler would throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    if (!Services::DataFolderWritable()) {
        return false;
    }
    std::lock_guard lock(_mutex);
    FILE* file = std::fopen(_path.c_str(), "a+b");
    if (!file) {
        if (!_failing) {
            Engine::Log::Error("Analytics: cannot open " + _path.string() +
                               "; events are dropped until it opens");
        }
        _failing = true;
        return false;
    }
    if (!_checkedTail) {
        // A line torn by a crash must stay alone, or the next event would be lost with it.
        _checkedTail = true;
        // Seeking one byte back fails on an empty file, so a new file gets no leading newline. A
        // file ending in `{"name":"a` does get one, which leaves that fragment on a line of its
        // own for Read to skip.
        if (std::fseek(file, -1, SEEK_END) == 0 && std::fgetc(file) != '\n') {
            text = "\n" + text;
        }
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The call stands before `&& ok` so that it runs even after a failed write; the same order
    // below makes sure the file is closed.
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (!ok && !_failing) {
        Engine::Log::Error("Analytics: cannot write " + _path.string());
    }
    // A success clears the flag, so the next failure after it is logged again.
    _failing = !ok;
    return ok;
}

std::vector<AnalyticsEventLog::Entry> AnalyticsEventLog::Read(const std::filesystem::path& path) {
    std::vector<Entry> out;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) {
            continue;
        }
        // With exceptions turned off, bad text gives a discarded value, which the next test
        // catches.
        auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_discarded() || !json.is_object() || !json.contains("name") ||
            !json["name"].is_string()) {
            // A torn line (a crash mid-write) or a damaged one: the others still count.
            Engine::Log::Warning("Analytics: skipped a broken line of " + path.string());
            continue;
        }
        Entry e;
        e.name = json["name"].get<std::string>();
        // A field of the wrong type reads as empty rather than costing the event.
        if (json.contains("time") && json["time"].is_string()) {
            e.time = json["time"].get<std::string>();
        }
        e.parameters = json.contains("parameters") && json["parameters"].is_object()
                           ? json["parameters"]
                           : nlohmann::json::object();
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace Platform
