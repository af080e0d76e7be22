#pragma once

#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Platform {

/// The analytics events of the simulated SDK, one JSON object a line in `analytics.jsonl`
/// of the data folder: {"time": "2026-12-25T18:57:00Z", "name": ..., "parameters": {...}}.
/// Lines are only ever appended and flushed; a crash can leave a torn last line, which
/// reading skips and the next append does not continue.
class AnalyticsEventLog {
public:
    struct Entry {
        std::string time;
        std::string name;
        nlohmann::json parameters;
    };

    explicit AnalyticsEventLog(std::filesystem::path path) : _path(std::move(path)) {}

    /// Appends one line; false when the file cannot be written. The first failure in a row is
    /// logged; nothing is written or logged while the data folder is known to be unwritable.
    /// Safe from any thread.
    bool Append(const std::string& time, const std::string& name, const nlohmann::json& parameters);
    const std::filesystem::path& Path() const { return _path; }

    /// Every complete event of the file, oldest first; none when there is no file.
    static std::vector<Entry> Read(const std::filesystem::path& path);
    static constexpr const char* kFileName = "analytics.jsonl";

private:
    std::filesystem::path _path;
    std::mutex _mutex;
    bool _checkedTail = false;
    bool _failing = false;
};

}  // namespace Platform
