#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/Application.h"

namespace Gigglewick::Shell {

/// Runs a scenario script against the app on the virtual clock. One command per line, `#`
/// starts a comment; a failed command stops the run with "FILE:LINE: what was expected, what
/// was found". Subsystems add their own commands and `expect` conditions.
class ScenarioRunner {
public:
    /// A command: false with `failure` set stops the run.
    using Command = std::function<bool(const std::vector<std::string>& args, std::string& failure)>;
    /// A condition for `expect` and `wait-until`: whether it holds; `found` says what was
    /// there instead, `failure` reports a malformed condition (which stops the run).
    struct Result {
        bool holds = false;
        std::string expected;
        std::string found;
        std::string error;
    };
    using Condition = std::function<Result(const std::vector<std::string>& args)>;

    explicit ScenarioRunner(Application& app);

    void AddCommand(const std::string& name, Command command);
    void AddCondition(const std::string& name, Condition condition);

    /// Returns the process exit code: 0 when every command succeeded.
    int Run(const std::filesystem::path& script);

    /// Runs one command line's words as a script line would (for the monkey).
    bool RunCommand(const std::vector<std::string>& words, std::string& failure) {
        return Execute(words, failure);
    }

    /// Splits a line into words; "double quoted" words may hold spaces and \" escapes.
    static bool Tokenize(const std::string& line, std::vector<std::string>& words,
                         std::string& error);

private:
    bool Execute(const std::vector<std::string>& words, std::string& failure);
    Result Evaluate(const std::vector<std::string>& condition);
    void AdvanceFrames(long long frames);
    long long FramesFor(const std::string& seconds, std::string& error) const;

    Application& _app;
    std::map<std::string, Command> _commands;
    std::map<std::string, Condition> _conditions;
};

}  // namespace Gigglewick::Shell
