/*
 * Loads small XML dictionaries into a DTextSource and checks which language it picks, which texts
 * it returns and what it logs. Most tests use one fixture: the XML is registered as a resource,
 * the source is pointed at it, Init loads it, and texts are then read by key or by index. The
 * device language must be set before loading, since loading settles the source's language.
 * Failures show up as empty texts and log lines, so many checks read the captured log. The key
 * tests at the end need no dictionary and run without the fixture.
 */
#include "localization/DTextSource.h"

#include <gtest/gtest.h>

#include "LocalizationTestSupport.h"

namespace DTools {
namespace {

using Engine::LogLevel;
using Testing::LocalizationTest;

// These texts must match what the source logs, letter for letter. This one says that the
// dictionary has duplicates and that they will be skipped.
constexpr const char* kDuplicate = "В словаре локализации есть дубликаты! Они будут пропущены.";
// Says that a localization key was not found. The printed key follows directly, so the trailing
// space matters where whole messages are compared.
constexpr const char* kMissingKey = "Не найден ключ локализации: ";
// Says that the language was changed to an unknown one and that the default will be used.
constexpr const char* kUnknownLanguage =
    "Язык сменён на неизвестый, будет использован язык по умолчанию.";

class DTextSourceTest : public LocalizationTest {
protected:
    // Registration has to come before Init, which reads the resource. Init(false) keeps a
    // dictionary that is already loaded, so a second Load after a successful one would still
    // answer with the first texts.
    DTextSource& Load(const std::string& xml) {
        Resource("Test", xml);
        source.resource = "Test";
        source.Init(false);
        return source;
    }

    // GoogleTest builds a new fixture for each test, so no dictionary or language carries over.
    DTextSource source;
};

TEST_F(DTextSourceTest, RussianDeviceWithEnglishRussianFile) {
    SetDeviceLanguage("Russian");
    Load(R"(<root>
        <hello EN="Hello" RU="Привет"/>
        <bye EN="Bye" RU=""/>
        <only_en EN="English only"/>
    </root>)");

    EXPECT_EQ(source.language, "RU");
    EXPECT_EQ(source.LanguageCodes(), (std::vector<std::string>{"EN", "RU"}));
    EXPECT_TRUE(source.ExtraKeys().empty());
    EXPECT_EQ(source.GetLocalText("hello"), "Привет");
    EXPECT_EQ(source.GetLocalText("bye"), "Bye");  // empty translation falls back to EN
    EXPECT_EQ(source.KeysTotal(), 2);              // the entry without RU does not exist
    // Drops whatever the loading logged, so the checks below see only the failed lookup.
    log.Clear();
    // An absent RU attribute differs from an empty one: "bye" has RU="" and falls back to English,
    // while "only_en" was left out of the dictionary altogether.
    EXPECT_EQ(source.GetLocalText("only_en"), "");
    ASSERT_NE(log.Last(), nullptr);
    EXPECT_EQ(log.Last()->level, LogLevel::Error);
    EXPECT_EQ(log.Last()->message, std::string(kMissingKey) + "[only_en]");
}

TEST_F(DTextSourceTest, UnsupportedDeviceLanguageUsesEnglish) {
    SetDeviceLanguage("French");
    Load(R"(<r><hello EN="Hello" RU="Привет" DE="Hallo"/></r>)");
    // French has no dictionary code, so English is taken although the file also offers RU and DE.
    EXPECT_EQ(source.language, "EN");
    EXPECT_EQ(source.GetLocalText("hello"), "Hello");
}

TEST_F(DTextSourceTest, FirstEntryDecidesTheLanguagesOfTheFile) {
    SetDeviceLanguage("Russian");
    Load(R"(<r>
        <first EN="One" DE="Eins"/>
        <second EN="Two" DE="Zwei" RU="Два"/>
    </r>)");
    // The first entry carries EN and DE, so RU on the second adds no language, and the Russian
    // device ends up with English.
    EXPECT_EQ(source.LanguageCodes(), (std::vector<std::string>{"EN", "DE"}));
    EXPECT_EQ(source.language, "EN");
    EXPECT_EQ(source.GetLocalText("second"), "Two");
}

TEST_F(DTextSourceTest, TextIsTheAttributesInnerMarkup) {
    // Ordinary string literals are used here because \t and \n must reach the parser as a real tab
    // and a real line break.
    Load(
        "<r>\n"
        "<amp EN=\"Salt &amp; pepper\"/>\n"
        "<angles EN=\"a &lt;b&gt; c\"/>\n"
        "<feed EN=\"Line one&#10;line two\"/>\n"
        "<literal EN=\"tab\there\nthere\"/>\n"
        "<quote EN='say &quot;hi&quot; &apos;x&apos;'/>\n"
        "</r>");
    // Ampersands and angle brackets stay escaped, because the text is handed out as markup and not
    // as plain characters.
    EXPECT_EQ(source.GetLocalText("amp"), "Salt &amp; pepper");
    EXPECT_EQ(source.GetLocalText("angles"), "a &lt;b&gt; c");
    // A line break written as &#10; survives, while a literal tab or line break inside an
    // attribute becomes a space under XML's attribute normalization.
    EXPECT_EQ(source.GetLocalText("feed"), "Line one\nline two");
    EXPECT_EQ(source.GetLocalText("literal"), "tab here there");
    // Quotes need escaping only inside an attribute, so they come back as plain characters.
    EXPECT_EQ(source.GetLocalText("quote"), "say \"hi\" 'x'");
}

TEST_F(DTextSourceTest, FirstOfDuplicatesWinsAndEachDuplicateIsLogged) {
    Load(R"(<r><a EN="first"/><b EN="b"/><a EN="second"/><a EN="third"/></r>)");
    EXPECT_EQ(source.GetLocalText("a"), "first");
    EXPECT_EQ(source.KeysTotal(), 2);
    // Skipped duplicates take no index: of the four entries "a" gets 0 and "b" gets 1.
    EXPECT_EQ(source.GetLocalText(1), "b");
    EXPECT_EQ(log.Count(LogLevel::Info, kDuplicate), 2);
}

TEST_F(DTextSourceTest, IndexLookupFollowsLoadOrderWithinBounds) {
    // Load is not used here because it would call Init, and this test needs a source that has not
    // loaded yet.
    Resource("Test", R"(<r><a EN="A"/><b EN="B"/><c EN="C"/></r>)");
    source.resource = "Test";
    EXPECT_EQ(source.KeysTotal(), 0);  // nothing loaded yet
    // The first lookup loads the dictionary by itself, without a call to Init.
    EXPECT_EQ(source.GetLocalText(0), "A");
    EXPECT_EQ(source.GetLocalText(2), "C");
    EXPECT_EQ(source.GetLocalText(-1), "");
    // KeysTotal is 3 by now, so this asks for the index just past the last entry.
    EXPECT_EQ(source.GetLocalText(source.KeysTotal()), "");
    // An index out of range gives an empty text quietly, unlike an unknown key, which logs an
    // error.
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(DTextSourceTest, KeyAttributesMakeMultiPartKeys) {
    Load(R"(<r>
        <title EN="Menu" screen="main"/>
        <title EN="Games" screen="games"/>
    </r>)");
    // An attribute that is not a language code becomes a further part of the key. The two "title"
    // entries are therefore the keys title+main and title+games, and neither counts as a
    // duplicate.
    EXPECT_EQ(source.ExtraKeys(), (std::vector<std::string>{"screen"}));
    EXPECT_EQ(source.GetLocalText("title", "main"), "Menu");
    EXPECT_EQ(source.GetLocalText("title", std::string("games")), "Games");
    EXPECT_EQ(log.Count(LogLevel::Info, kDuplicate), 0);

    log.Clear();
    EXPECT_EQ(source.GetLocalText("a", "b"), "");
    ASSERT_NE(log.Last(), nullptr);
    EXPECT_EQ(log.Last()->message, std::string(kMissingKey) + "[a], b");
    EXPECT_EQ(source.GetLocalText("title"), "");  // a one-part key is a different key
}

TEST_F(DTextSourceTest, EntryWithoutAKeyAttributeFailsTheLoading) {
    // The first entry makes "screen" part of the key, and the second has none. That one entry
    // voids the whole dictionary, so the valid title+main is not found either.
    Load(R"(<r><title EN="Menu" screen="main"/><title EN="Games"/></r>)");
    EXPECT_EQ(source.KeysTotal(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "lacks the key attribute \"screen\""), 1);
    EXPECT_EQ(source.GetLocalText("title", "main"), "");
}

TEST_F(DTextSourceTest, KeysAreCaseSensitive) {
    Load(R"(<r><Play EN="Play"/></r>)");
    EXPECT_EQ(source.GetLocalText("Play"), "Play");
    EXPECT_EQ(source.GetLocalText("play"), "");
}

TEST_F(DTextSourceTest, InitLoadsOnceUnlessForced) {
    Load(R"(<r><a EN="old"/></r>)");
    // Registering the same name again replaces the XML, but the source goes on answering from what
    // it has loaded until Init is forced.
    Resource("Test", R"(<r><a EN="new"/></r>)");
    source.Init(false);
    EXPECT_EQ(source.GetLocalText("a"), "old");
    source.Init(true);
    EXPECT_EQ(source.GetLocalText("a"), "new");
}

TEST_F(DTextSourceTest, ChangeLanguageHoldsOnlyWithoutRuntimeDefinition) {
    const char* xml = R"(<r><a EN="Hi" RU="Привет" DE="Hallo"/></r>)";
    // With the runtime definition off, the source keeps the language set by hand instead of asking
    // the device. Both fields must be set before Load to take effect.
    source.runtimeLanguageDefinition = false;
    source.language = "DE";
    Load(xml);
    EXPECT_EQ(source.GetLocalText("a"), "Hallo");

    source.ChangeLanguage("RU");
    EXPECT_EQ(source.GetLocalText("a"), "Привет");
    EXPECT_EQ(log.Count(LogLevel::Info, kUnknownLanguage), 0);

    // The file has no FR, so the source logs the notice once and falls back to EN.
    source.ChangeLanguage("FR");
    EXPECT_EQ(log.Count(LogLevel::Info, kUnknownLanguage), 1);
    EXPECT_EQ(source.language, "EN");
    EXPECT_EQ(source.GetLocalText("a"), "Hi");

    source.runtimeLanguageDefinition = true;
    SetDeviceLanguage("German");
    source.ChangeLanguage("RU");  // the device wins again at the reload
    EXPECT_EQ(source.GetLocalText("a"), "Hallo");
}

// Every broken resource ends in an empty dictionary with a clear error, and lookups keep
// answering the empty text.
struct BadInput {
    // Becomes part of the test's name, so it may hold only letters and digits and must differ from
    // the other cases.
    const char* name;
    std::string xml;
    // A part of the expected message, which must turn up in exactly one error line.
    const char* error;
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DTextSourceBadInputTest : public DTextSourceTest,
                                public ::testing::WithParamInterface<BadInput> {};

TEST_P(DTextSourceBadInputTest, LeavesAnEmptyDictionary) {
    Load(GetParam().xml);
    EXPECT_EQ(source.KeysTotal(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, GetParam().error), 1) << GetParam().name;
    log.Clear();
    EXPECT_EQ(source.GetLocalText("a"), "");
    EXPECT_EQ(log.Count(LogLevel::Error, std::string(kMissingKey) + "[a]"), 1);
    EXPECT_EQ(source.GetLocalText(0), "");
}

// In the TooLarge case the attribute value alone is MaxBytes long, so the markup around it pushes
// the resource over the limit. The last argument names each test after its case, such as
// Cases/DTextSourceBadInputTest.LeavesAnEmptyDictionary/TwoRoots.
INSTANTIATE_TEST_SUITE_P(
    Cases, DTextSourceBadInputTest,
    ::testing::Values(
        BadInput{"NotWellFormed", R"(<r><a EN="A"></r>)", "is not well-formed XML"},
        BadInput{"Truncated", R"(<r><a EN="A)", "is not well-formed XML"},
        BadInput{"Empty", "", "is empty"}, BadInput{"OnlyWhitespace", " \n\t ", "is empty"},
        BadInput{"NoEntries", "<r>text <!-- c --></r>", "has no entries"},
        BadInput{"TwoRoots", R"(<r><a EN="A"/></r><s/>)", "more than one root element"},
        BadInput{"Doctype", R"(<!DOCTYPE r [<!ENTITY e "boom">]><r><a EN="&e;"/></r>)",
                 "contains a DOCTYPE"},
        BadInput{"TooLarge",
                 "<r><a EN=\"" + std::string(BuiltInResources::MaxBytes, 'x') + "\"/></r>",
                 "more than the limit"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DTextSourceTest, MissingResourceIsAnError) {
    // The test registers nothing under this name and does not call Init, so the lookup itself
    // tries to load and reports the failure.
    source.resource = "NoSuchDictionary";
    EXPECT_EQ(source.GetLocalText("a"), "");
    EXPECT_EQ(log.Count(LogLevel::Error, "\"NoSuchDictionary\" not found"), 1);
}

TEST(DTextSourceKeyTest, ToStringListsThePartsWithTheFirstInBrackets) {
    EXPECT_EQ(DTextSource::Key().ToString(), "");
    EXPECT_EQ(DTextSource::Key("video_failed").ToString(), "[video_failed]");
    EXPECT_EQ(DTextSource::Key(std::vector<std::string>{"a", "b", "c"}).ToString(), "[a], b, c");
}

TEST(DTextSourceKeyTest, EqualKeysHashAlike) {
    DTextSource::Key::EqualityComparer comparer;
    DTextSource::Key ab(std::vector<std::string>{"a", "b"});
    DTextSource::Key ab2(std::vector<std::string>{"a", "b"});
    // The same parts in another order form a different key.
    DTextSource::Key ba(std::vector<std::string>{"b", "a"});
    EXPECT_TRUE(comparer(ab, ab2));
    EXPECT_EQ(comparer.GetHashCode(ab), comparer.GetHashCode(ab2));
    EXPECT_FALSE(comparer(ab, ba));
    EXPECT_FALSE(comparer(DTextSource::Key("a"), ab));
    // Unequal keys are checked for equality only, since two different keys may share a hash.
    EXPECT_FALSE(comparer(DTextSource::Key("A"), DTextSource::Key("a")));
    EXPECT_EQ(comparer.GetHashCode(DTextSource::Key()), 19u);
}

}  // namespace
}  // namespace DTools
