/*
 * Turns a locale string into an English language name by cutting off the codeset and modifier,
 * lowering the language code and looking it up in a table. Chinese goes through ChineseVariant(),
 * which also weighs script and region. FromProcessEnvironment() reads three variables and passes
 * them to FromEnvironment(), which hands the first non-empty one to FromLocale(). A code that is
 * not recognized gives "Unknown", not an error.
 */
#include "localization/LocaleLanguage.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace DTools {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 28> kLanguages{{
    {"af", "Afrikaans"},  {"ar", "Arabic"},    {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},    {"cs", "Czech"},     {"da", "Danish"},     {"de", "German"},
    {"el", "Greek"},      {"en", "English"},   {"es", "Spanish"},    {"et", "Estonian"},
    {"fi", "Finnish"},    {"fr", "French"},    {"he", "Hebrew"},     {"hu", "Hungarian"},
    {"id", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},
    {"nl", "Dutch"},      {"no", "Norwegian"}, {"pl", "Polish"},     {"pt", "Portuguese"},
    {"ru", "Russian"},    {"sv", "Swedish"},   {"tr", "Turkish"},    {"uk", "Ukrainian"},
}};

std::string ChineseVariant(std::string_view rest) {
    // Script subtags decide before regions: "zh-Hant-CN" is traditional.
    std::string tail = Lower(rest);
    // For "zh-Hant-CN" the tail is "hant-cn", and its first part decides at once. For "zh_TW" the
    // only part is the region "tw", judged after the loop.
    size_t start = 0;
    std::string region;
    while (start < tail.size()) {
        size_t end = tail.find_first_of("_-", start);
        if (end == std::string::npos) {
            end = tail.size();
        }
        std::string part = tail.substr(start, end - start);
        if (part == "hans") {
            return "ChineseSimplified";
        }
        if (part == "hant") {
            return "ChineseTraditional";
        }
        // Only the first two-letter part counts as the region.
        if (region.empty() && part.size() == 2) {
            region = part;
        }
        start = end + 1;
    }
    if (region == "cn" || region == "sg") {
        return "ChineseSimplified";
    }
    if (region == "tw" || region == "hk" || region == "mo") {
        return "ChineseTraditional";
    }
    // No script and no listed region, as in a bare "zh".
    return "Chinese";
}

}  // namespace

std::string LocaleLanguage::FromLocale(std::string_view locale) {
    // "ru_RU.UTF-8@euro": the codeset and the modifier say nothing about the language.
    size_t cut = locale.find_first_of(".@");
    if (cut != std::string_view::npos) {
        locale = locale.substr(0, cut);
    }
    size_t split = locale.find_first_of("_-");
    // Without a separator `split` is npos and substr() takes the whole text, so "C" becomes "c",
    // matches no table row and ends as "Unknown".
    std::string code = Lower(locale.substr(0, split));
    std::string_view rest =
        split == std::string_view::npos ? std::string_view{} : locale.substr(split + 1);
    if (code == "zh") {
        return ChineseVariant(rest);
    }
    if (code == "nb" || code == "nn") {
        return "Norwegian";
    }
    for (const auto& [iso, name] : kLanguages) {
        if (code == iso) {
            return std::string(name);
        }
    }
    return "Unknown";
}

std::string LocaleLanguage::FromEnvironment(std::string_view lcAll, std::string_view lcMessages,
                                            std::string_view lang) {
    for (std::string_view value : {lcAll, lcMessages, lang}) {
        // The first value set decides even when it names no language: LC_ALL "C" with LANG "ru_RU"
        // gives "Unknown".
        if (!value.empty()) {
            return FromLocale(value);
        }
    }
    return "Unknown";
}

std::string LocaleLanguage::FromProcessEnvironment() {
    auto read = [](const char* name) {
        const char* value = std::getenv(name);
        // getenv() returns null for an unset variable, and a string_view must not be built from
        // null.
        return value ? std::string_view(value) : std::string_view{};
    };
    return FromEnvironment(read("LC_ALL"), read("LC_MESSAGES"), read("LANG"));
}

}  // namespace DTools
