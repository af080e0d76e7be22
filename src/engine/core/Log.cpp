/*
 * Sends each log line to the console and then to the registered sinks. Write is the single path:
 * it copies the message into an entry, takes the lock, prints a formatted version to standard
 * error, and passes the unformatted entry to the sinks. All state sits in one LogState, where the
 * mutex guards the sink map and id counter, and the two switches are atomics so that they can be
 * changed without the lock.
 */
#include "engine/core/Log.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    std::atomic<bool> enabled{true};
    std::atomic<bool> console{true};
};

LogState& State() {
    // Built on first use, so logging also works while other static objects are being initialised.
    static LogState state;
    return state;
}

// Reads the first six characters and ignores the rest, so "FF8000" and "FF800080" both give 255,
// 128, 0. The outputs are untouched on failure.
bool ParseHexColour(std::string_view hex, int& r, int& g, int& b) {
    if (hex.size() < 6) {
        return false;
    }
    int v[6];
    for (int i = 0; i < 6; ++i) {
        v[i] = Mathf::HexDigit(hex[static_cast<size_t>(i)]);
        if (v[i] < 0) {
            return false;
        }
    }
    r = v[0] * 16 + v[1];
    g = v[2] * 16 + v[3];
    b = v[4] * 16 + v[5];
    return true;
}

}  // namespace

std::string Log::FormatForConsole(std::string_view message, bool colours) {
    std::string out;
    out.reserve(message.size());
    size_t i = 0;
    while (i < message.size()) {
        // A tag that does not parse falls through and is printed as ordinary text, starting with
        // its '<'.
        if (message.compare(i, 8, "<color=#") == 0) {
            size_t close = message.find('>', i);
            int r = 0, g = 0, b = 0;
            if (close != std::string_view::npos &&
                ParseHexColour(message.substr(i + 8, close - i - 8), r, g, b)) {
                if (colours) {
                    out += "\033[38;2;" + std::to_string(r) + ";" + std::to_string(g) + ";" +
                           std::to_string(b) + "m";
                }
                i = close + 1;
                continue;
            }
        }
        if (message.compare(i, 8, "</color>") == 0) {
            if (colours) {
                out += "\033[0m";
            }
            i += 8;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(message[i++]);
        // Text from outside (a key with a NUL or an escape byte in it) must neither cut the
        // line short nor drive the terminal.
        if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) {
            static const char* const hex = "0123456789ABCDEF";
            out += "\\x";
            // High half first: byte 0x1B is written as \x1B. Bytes from 0x80 up are not escaped,
            // which keeps UTF-8 text intact.
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    LogState& state = State();
    if (!state.enabled) {
        return;
    }
    // Built before the lock is taken, so Name() does not run under it.
    LogEntry entry{level, std::string(message), context ? context->Name() : std::string()};
    // Held until the last sink returns, so lines from different threads do not mix. The mutex is
    // not recursive: a sink must not log, add a sink or remove one.
    std::lock_guard lock(state.mutex);
    if (state.console) {
        static const bool tty = isatty(STDERR_FILENO) != 0;
        const char* tag = level == LogLevel::Error     ? "error"
                          : level == LogLevel::Warning ? "warning"
                                                       : "info";
        const char* colour = level == LogLevel::Error     ? "\033[31m"
                             : level == LogLevel::Warning ? "\033[33m"
                                                          : "";
        std::string text = FormatForConsole(entry.message, tty);
        std::string where = entry.context.empty() ? "" : " [" + entry.context + "]";
        if (tty) {
            std::fprintf(stderr, "%s%s:\033[0m %s%s\n", colour, tag, text.c_str(), where.c_str());
        } else {
            std::fprintf(stderr, "%s: %s%s\n", tag, text.c_str(), where.c_str());
        }
    }
    // Sinks run in the order they were added, because ids only grow and the map is sorted by id.
    for (auto& [id, sink] : state.sinks) {
        sink(entry);
    }
}

void Log::Info(std::string_view message, const Object* context) {
    Write(LogLevel::Info, message, context);
}
void Log::Warning(std::string_view message, const Object* context) {
    Write(LogLevel::Warning, message, context);
}
void Log::Error(std::string_view message, const Object* context) {
    Write(LogLevel::Error, message, context);
}

void Log::SetEnabled(bool enabled) {
    State().enabled = enabled;
}
bool Log::Enabled() {
    return State().enabled;
}
void Log::SetConsoleEnabled(bool enabled) {
    State().console = enabled;
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    int id = state.nextId++;
    state.sinks.emplace(id, std::move(sink));
    return id;
}

// Waits for a Write in progress on another thread, so the sink is not called after this returns.
// An unknown id does nothing.
void Log::RemoveSink(int id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.erase(id);
}

}  // namespace Engine
