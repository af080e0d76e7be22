/*
 * Maps between the language enum, its names and short codes, using two constant tables. Parsing
 * accepts a full name or a locale string, treats Chinese apart because region or script decides
 * the variant, and falls back to Unknown. The code list is derived from the same table that
 * parsing uses, so each listed code can be parsed back.
 */
#include "platform/SystemLanguage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace Platform {
namespace {

struct Named {
    SystemLanguage language;
    std::string_view name;
};
constexpr std::array<Named, 16> kNames{{
    {SystemLanguage::Unknown, "Unknown"},
    {SystemLanguage::English, "English"},
    {SystemLanguage::Russian, "Russian"},
    {SystemLanguage::Chinese, "Chinese"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional"},
    {SystemLanguage::Japanese, "Japanese"},
    {SystemLanguage::German, "German"},
    {SystemLanguage::Portuguese, "Portuguese"},
    {SystemLanguage::French, "French"},
    {SystemLanguage::Spanish, "Spanish"},
    {SystemLanguage::Italian, "Italian"},
    {SystemLanguage::Korean, "Korean"},
    {SystemLanguage::Turkish, "Turkish"},
    {SystemLanguage::Ukrainian, "Ukrainian"},
    {SystemLanguage::Polish, "Polish"},
}};

// Order matters: where a language has two codes, SystemLanguageCodes lists the first, so Japanese
// appears as JP while "ja" is still understood when parsing.
constexpr std::array<std::pair<std::string_view, SystemLanguage>, 14> kCodes{{
    {"en", SystemLanguage::English},
    {"ru", SystemLanguage::Russian},
    {"cn", SystemLanguage::ChineseSimplified},
    {"jp", SystemLanguage::Japanese},
    {"ja", SystemLanguage::Japanese},
    {"de", SystemLanguage::German},
    {"pt", SystemLanguage::Portuguese},
    {"fr", SystemLanguage::French},
    {"es", SystemLanguage::Spanish},
    {"it", SystemLanguage::Italian},
    {"ko", SystemLanguage::Korean},
    {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},
    {"pl", SystemLanguage::Polish},
}};

// The character goes through unsigned char because tolower is undefined for negative values, which
// bytes above 127 can be.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

SystemLanguage ParseSystemLanguage(std::string_view text) {
    for (const Named& n : kNames) {
        // Names match in full and in any case: "german" gives German.
        if (Lower(n.name) == Lower(text)) {
            return n.language;
        }
    }
    std::string lower = Lower(text);
    // Locale strings: language[_TERRITORY][.codeset][@modifier].
    std::string lang = lower.substr(0, lower.find_first_of("_-.@"));
    // "pt_BR.UTF-8" splits into "pt" and "br.utf-8". Without a separator the language is the whole
    // text and the rest is empty.
    std::string rest = lower.size() > lang.size() ? lower.substr(lang.size() + 1) : "";
    if (lang == "zh") {
        // Only the start of the rest is compared, so a codeset or further subtag does no harm:
        // "zh_TW.UTF-8" and "zh-Hant-HK" both give Traditional.
        if (rest.rfind("tw", 0) == 0 || rest.rfind("hk", 0) == 0 || rest.rfind("hant", 0) == 0) {
            return SystemLanguage::ChineseTraditional;
        }
        if (rest.rfind("cn", 0) == 0 || rest.rfind("sg", 0) == 0 || rest.rfind("hans", 0) == 0) {
            return SystemLanguage::ChineseSimplified;
        }
        // A bare "zh", or a region not listed above, stays plain Chinese.
        return SystemLanguage::Chinese;
    }
    for (const auto& [code, language] : kCodes) {
        if (code == lang) {
            return language;
        }
    }
    return SystemLanguage::Unknown;
}

// Gives upper-case codes in table order, one per language: EN, RU, CN, JP, DE and so on.
std::vector<std::string> SystemLanguageCodes() {
    std::vector<std::string> codes;
    std::vector<SystemLanguage> seen;
    for (const auto& [code, language] : kCodes) {
        if (std::find(seen.begin(), seen.end(), language) != seen.end()) {
            continue;  // "ja" after "jp"
        }
        seen.push_back(language);
        std::string upper(code);
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        codes.push_back(std::move(upper));
    }
    return codes;
}

// The view points at a string literal, so it stays valid for the whole run.
std::string_view SystemLanguageName(SystemLanguage language) {
    for (const Named& n : kNames) {
        if (n.language == language) {
            return n.name;
        }
    }
    return "Unknown";
}

}  // namespace Platform
