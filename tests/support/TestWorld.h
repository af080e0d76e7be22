#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenDriver.h"

namespace Engine::Testing {

/// A fresh headless world per test: a runtime on a fixed 60 fps clock, the content roots of
/// the build, a reseeded random source and a record of every log line.
class TestWorld {
public:
    explicit TestWorld(int fps = 60);
    ~TestWorld();

    Runtime& runtime() { return *_runtime; }
    void Frames(int count) { _runtime->StepFrames(count); }
    /// Steps frames until `seconds` of real time have passed.
    void Seconds(double seconds);

    const std::vector<LogEntry>& Logs() const { return *_logs; }
    bool Logged(const std::string& text) const;
    int CountLogged(const std::string& text) const;

private:
    int _fps;
    std::unique_ptr<Runtime> _runtime;
    std::unique_ptr<TweenDriver> _tweens;
    std::shared_ptr<std::vector<LogEntry>> _logs;
    int _sink = 0;
};

}  // namespace Engine::Testing
