#pragma once

#include <functional>
#include <string>

namespace DTools {

/// Where the dictionary learns the device's language. The app points it at the simulated
/// device, the `--language` flag or the real locale; until then it reads LANG and LC_ALL.
/// The function may answer a language name ("Russian"), a locale ("ru_RU.UTF-8") or one of the
/// dictionary's own codes ("RU"). Main thread only.
class SystemLanguageProvider {
public:
    using Function = std::function<std::string()>;

    static std::string Get();
    static void Set(Function provider);
    /// Back to the process environment.
    static void Reset();
};

}  // namespace DTools
