/*
 * Checks how language names, short codes and locale strings map to SystemLanguage, and how a
 * SystemDevice picks between the locale and a language set on it. The list of codes is tested by
 * parsing each one back, so list and parser must be kept in step. The last test changes LC_ALL for
 * the process and unsets it at its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/SystemLanguage.h"
#include "platform/system/SystemDevice.h"

namespace Platform {
namespace {

TEST(SystemLanguageTest, NamesCodesAndLocalesMap) {
    struct Case {
        const char* text;
        SystemLanguage language;
    };
    // The region matters for Chinese: zh_CN is simplified, zh_TW traditional, and zh alone stays
    // plain Chinese. An encoding after a dot or a modifier after @ must not disturb the match.
    for (const Case& c : {
             Case{"Russian", SystemLanguage::Russian},
             Case{"RU", SystemLanguage::Russian},
             Case{"ru_RU.UTF-8", SystemLanguage::Russian},
             Case{"en_US.UTF-8", SystemLanguage::English},
             Case{"CN", SystemLanguage::ChineseSimplified},
             Case{"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
             Case{"zh_TW", SystemLanguage::ChineseTraditional},
             Case{"zh", SystemLanguage::Chinese},
             Case{"JP", SystemLanguage::Japanese},
             Case{"ja_JP", SystemLanguage::Japanese},
             Case{"de_DE@euro", SystemLanguage::German},
             Case{"pt_BR", SystemLanguage::Portuguese},
             Case{"fr_FR", SystemLanguage::French},
             Case{"C", SystemLanguage::Unknown},
             Case{"", SystemLanguage::Unknown},
         }) {
        EXPECT_EQ(ParseSystemLanguage(c.text), c.language) << c.text;
    }
    EXPECT_EQ(SystemLanguageName(SystemLanguage::ChineseSimplified), "ChineseSimplified");
}

TEST(SystemLanguageTest, EveryListedCodeParsesToItsOwnLanguage) {
    std::vector<SystemLanguage> seen;
    for (const std::string& code : SystemLanguageCodes()) {
        const SystemLanguage language = ParseSystemLanguage(code);
        EXPECT_NE(language, SystemLanguage::Unknown) << code;
        // Counted before the push, so when two codes parse to one language, the second of them
        // fails here.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), language), 0) << code << " twice";
        seen.push_back(language);
    }
    const auto codes = SystemLanguageCodes();
    EXPECT_EQ(codes.front(), "EN");
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "JP"), 1);
}

TEST(SystemLanguageTest, TheDesktopsLanguageComesFromTheLocaleUnlessChosen) {
    ::setenv("LC_ALL", "ru_RU.UTF-8", 1);
    // The device is built after the locale is set, so it does not matter to this test whether the
    // locale is read at construction or on the first Language call.
    System::SystemDevice device("unused");
    EXPECT_EQ(device.Language(), SystemLanguage::Russian);
    // LC_ALL still says ru_RU here, so the chosen language has to win over the locale.
    device.SetLanguage(SystemLanguage::Japanese);
    EXPECT_EQ(device.Language(), SystemLanguage::Japanese);
    ::unsetenv("LC_ALL");
}

}  // namespace
}  // namespace Platform
