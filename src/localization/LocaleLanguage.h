#pragma once

#include <string>
#include <string_view>

namespace DTools {

/// Turns a POSIX locale ("ru_RU.UTF-8", "pt_BR", "zh_TW", "C") or a BCP 47 tag ("zh-Hans-CN")
/// into the platform's language name ("Russian", "Portuguese", "ChineseTraditional",
/// "Unknown"), the names the dictionary's language map is written in.
class LocaleLanguage {
public:
    static std::string FromLocale(std::string_view locale);

    /// The language of the first non-empty of LC_ALL, LC_MESSAGES and LANG, the order in which
    /// the C library itself decides the language of messages.
    static std::string FromEnvironment(std::string_view lcAll, std::string_view lcMessages,
                                       std::string_view lang);

    /// FromEnvironment with this process's variables.
    static std::string FromProcessEnvironment();
};

}  // namespace DTools
