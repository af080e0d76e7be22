/*
 * Checks the way from the system's language to a dictionary code. LocaleLanguage turns locale
 * strings into language names, CodeForSystemLanguage turns names, locales or codes into dictionary
 * codes, and SystemLanguageProvider supplies the name from the app or else from the environment.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "localization/DTextSource.h"
#include "localization/LocaleLanguage.h"
#include "localization/SystemLanguageProvider.h"

namespace DTools {
namespace {

struct LanguageCase {
    const char* system;
    // The expected code, or an empty string where the dictionary has no language to offer.
    const char* code;
};

// GoogleTest finds this overload by the argument's type and uses it to print a case by its input
// instead of as raw bytes.
void PrintTo(const LanguageCase& c, std::ostream* out) {
    *out << '"' << c.system << '"';
}

class SystemLanguageCodeTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(SystemLanguageCodeTest, MapsToTheDictionaryCode) {
    EXPECT_EQ(DTextSource::CodeForSystemLanguage(GetParam().system), GetParam().code)
        << GetParam().system;
}

// Only Simplified Chinese has a code. Plain "Chinese" does not say which script is meant, so it
// stays without one.
INSTANTIATE_TEST_SUITE_P(
    Names, SystemLanguageCodeTest,
    ::testing::Values(LanguageCase{"English", "EN"}, LanguageCase{"Russian", "RU"},
                      LanguageCase{"ChineseSimplified", "CN"},
                      LanguageCase{"Chinese (Simplified)", "CN"}, LanguageCase{"Japanese", "JP"},
                      LanguageCase{"German", "DE"}, LanguageCase{"Portuguese", "PT"},
                      LanguageCase{"ChineseTraditional", ""}, LanguageCase{"Chinese", ""},
                      LanguageCase{"French", ""}, LanguageCase{"Unknown", ""},
                      LanguageCase{"", ""}));

// Territory, encoding and modifier do not hinder the match: "de_AT@euro" gives DE. For Chinese the
// script outweighs the region, so "zh-Hans-TW" gives CN while "zh_TW" gives nothing.
INSTANTIATE_TEST_SUITE_P(
    LocalesAndCodes, SystemLanguageCodeTest,
    ::testing::Values(LanguageCase{"ru_RU.UTF-8", "RU"}, LanguageCase{"de_AT@euro", "DE"},
                      LanguageCase{"pt_BR", "PT"}, LanguageCase{"ja_JP.eucJP", "JP"},
                      LanguageCase{"en", "EN"}, LanguageCase{"zh_CN.UTF-8", "CN"},
                      LanguageCase{"zh-Hans-TW", "CN"}, LanguageCase{"zh_TW", ""},
                      LanguageCase{"zh-Hant", ""}, LanguageCase{"zh", ""},
                      LanguageCase{"fr_FR", ""}, LanguageCase{"C", ""}, LanguageCase{"POSIX", ""},
                      LanguageCase{"RU", "RU"}, LanguageCase{"CN", "CN"},
                      LanguageCase{"jp", "JP"}));

TEST(LocaleLanguageTest, EnvironmentFollowsTheCLibraryOrder) {
    EXPECT_EQ(LocaleLanguage::FromEnvironment("", "", "de_DE.UTF-8"), "German");
    EXPECT_EQ(LocaleLanguage::FromEnvironment("", "ja_JP.UTF-8", "de_DE.UTF-8"), "Japanese");
    EXPECT_EQ(LocaleLanguage::FromEnvironment("ru_RU.UTF-8", "ja_JP", "de_DE"), "Russian");
    EXPECT_EQ(LocaleLanguage::FromEnvironment("", "", ""), "Unknown");
    // The first argument that is not empty decides, even when it names no language, so the Russian
    // locale behind it is not consulted.
    EXPECT_EQ(LocaleLanguage::FromEnvironment("C.UTF-8", "", "ru_RU"), "Unknown");
}

TEST(LocaleLanguageTest, ChineseScriptAndRegion) {
    // Without a script the region decides: Singapore means Simplified, Hong Kong Traditional.
    EXPECT_EQ(LocaleLanguage::FromLocale("zh_SG"), "ChineseSimplified");
    EXPECT_EQ(LocaleLanguage::FromLocale("zh_HK.UTF-8"), "ChineseTraditional");
    // The named script wins over the region, which alone would point to Simplified.
    EXPECT_EQ(LocaleLanguage::FromLocale("zh-Hant-CN"), "ChineseTraditional");
    EXPECT_EQ(LocaleLanguage::FromLocale("zh"), "Chinese");
}

TEST(SystemLanguageProviderTest, AppProviderReplacesTheEnvironment) {
    SystemLanguageProvider::Set([] { return std::string("Japanese"); });
    EXPECT_EQ(SystemLanguageProvider::Get(), "Japanese");
    SystemLanguageProvider::Reset();
    // Reset goes back to the environment. The expected value is read from the process too, because
    // it depends on the machine running the test.
    EXPECT_EQ(SystemLanguageProvider::Get(), LocaleLanguage::FromProcessEnvironment());
}

}  // namespace
}  // namespace DTools
