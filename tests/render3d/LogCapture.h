#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"

/// Collects log lines for the life of a test and keeps them off the console.
class LogCapture {
public:
    LogCapture() {
        Engine::Log::SetConsoleEnabled(false);
        _sink = Engine::Log::AddSink([this](const Engine::LogEntry& e) { lines.push_back(e); });
    }
    ~LogCapture() {
        Engine::Log::RemoveSink(_sink);
        Engine::Log::SetConsoleEnabled(true);
    }
    int Count(Engine::LogLevel level) const {
        int n = 0;
        for (const auto& l : lines) {
            n += l.level == level;
        }
        return n;
    }
    std::vector<Engine::LogEntry> lines;

private:
    int _sink = 0;
};
