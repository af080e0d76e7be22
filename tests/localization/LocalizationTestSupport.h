/*
 * Gives localization tests a captured log, a chosen device language and their own resources. The
 * capture is a member of the fixture, so it listens from before SetUp until after TearDown. The
 * log, the language provider and the resource table are shared by the whole process, which is why
 * the destructor and TearDown undo what a test has set.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "localization/BuiltInResources.h"
#include "localization/SystemLanguageProvider.h"

namespace DTools::Testing {

/// Collects log lines and keeps the console quiet while a test expects errors.
class LogCapture {
public:
    LogCapture() {
        Engine::Log::SetConsoleEnabled(false);
        // The sink holds a pointer to this object, so the capture must stay at one address; that
        // is why copying is deleted below.
        _sink = Engine::Log::AddSink([this](const Engine::LogEntry& e) { entries.push_back(e); });
    }
    ~LogCapture() {
        // The sink has to go before the entries it writes to are destroyed.
        Engine::Log::RemoveSink(_sink);
        Engine::Log::SetConsoleEnabled(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int Count(Engine::LogLevel level, const std::string& text) const {
        return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const auto& e) {
            return e.level == level && e.message.find(text) != std::string::npos;
        }));
    }
    int Errors() const {
        return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const auto& e) {
            return e.level == Engine::LogLevel::Error;
        }));
    }
    // The pointer is good only until the next log line or Clear, since either may invalidate it.
    const Engine::LogEntry* Last() const { return entries.empty() ? nullptr : &entries.back(); }
    void Clear() { entries.clear(); }

    std::vector<Engine::LogEntry> entries;

private:
    int _sink = 0;
};

/// A fresh device language and resource table per test.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override { SetDeviceLanguage("English"); }
    void TearDown() override {
        BuiltInResources::UnregisterAll();
        SystemLanguageProvider::Reset();
    }

    static void SetDeviceLanguage(std::string language) {
        // The lambda keeps its own copy of the name, because it is called long after this function
        // has returned.
        SystemLanguageProvider::Set([language] { return language; });
    }
    static void Resource(const std::string& name, std::string xml) {
        BuiltInResources::Register(name, std::move(xml));
    }

    LogCapture log;
};

}  // namespace DTools::Testing
