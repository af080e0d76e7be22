#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

/// The device's system language, as phones report it.
enum class SystemLanguage {
    Unknown,
    English,
    Russian,
    Chinese,  // unspecified script
    ChineseSimplified,
    ChineseTraditional,
    Japanese,
    German,
    Portuguese,
    French,
    Spanish,
    Italian,
    Korean,
    Turkish,
    Ukrainian,
    Polish,
};

/// Accepts a language name ("Russian"), an app code ("RU", "CN", "JP") or a POSIX locale
/// ("ru_RU.UTF-8", "zh_CN", "zh_TW", "pt_BR"); Unknown when none fits.
SystemLanguage ParseSystemLanguage(std::string_view text);
std::string_view SystemLanguageName(SystemLanguage language);
/// The app codes ParseSystemLanguage accepts, upper case, one per language ("EN", "RU", ...).
std::vector<std::string> SystemLanguageCodes();

}  // namespace Platform
