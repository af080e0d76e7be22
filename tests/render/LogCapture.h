#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace Engine::Testing {

/// Collects log lines while alive and keeps the console quiet for expected errors.
class LogCapture {
public:
    LogCapture() {
        Log::SetConsoleEnabled(false);
        _id = Log::AddSink([this](const LogEntry& e) { entries.push_back(e); });
    }
    ~LogCapture() {
        Log::RemoveSink(_id);
        Log::SetConsoleEnabled(true);
    }
    int Errors(const std::string& containing = "") const {
        int n = 0;
        for (const auto& e : entries) {
            if (e.level == LogLevel::Error && e.message.find(containing) != std::string::npos) {
                ++n;
            }
        }
        return n;
    }
    std::vector<LogEntry> entries;

private:
    int _id = 0;
};

}  // namespace Engine::Testing
