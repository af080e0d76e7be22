#include <gtest/gtest.h>

#include "platform/SystemLanguage.h"

namespace Platform {
namespace {

TEST(SystemLanguageTest, NamesCodesAndLocalesMap) {
    struct Case {
        const char* text;
        SystemLanguage language;
    };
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

}  // namespace
}  // namespace Platform
