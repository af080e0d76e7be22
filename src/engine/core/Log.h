#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

class Object;

enum class LogLevel { Info, Warning, Error };

/// One line of the log. `context` is the name of the object the line concerns, or empty.
struct LogEntry {
    LogLevel level;
    std::string message;
    std::string context;
};

/// The process-wide log. Lines go to every sink; the default sink writes standard error and
/// turns "<color=#RRGGBB>" markup into terminal colours when standard error is a terminal.
/// Main thread and worker threads may both write; sinks are called under a lock.
class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Info(std::string_view message, const Object* context = nullptr);
    static void Warning(std::string_view message, const Object* context = nullptr);
    static void Error(std::string_view message, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

    /// Switching the log off silences every sink (the app's "log enabled" setting).
    static void SetEnabled(bool enabled);
    static bool Enabled();

    /// Sinks are identified by the id returned here.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    /// The default console sink can be muted, e.g. by tests that expect errors.
    static void SetConsoleEnabled(bool enabled);

    /// Console formatting, exposed for tests: markup to ANSI colours, or markup stripped.
    static std::string FormatForConsole(std::string_view message, bool colours);
};

}  // namespace Engine
