/*
 * Checks the app's dictionary against the content that uses it. The keys are composed from the
 * catalogue JSON in the same form as the dictionary's, then passed to DictionaryCheck, which
 * returns its findings as a list of messages. Another test feeds the check small faulty
 * dictionaries, and the last one loads the real dictionary once per language. The content roots
 * are shared state, so the fixture points them at the source content for each test and puts the
 * old ones back afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "LocalizationTestSupport.h"
#include "engine/core/Content.h"
#include "localization/DTextSource.h"
#include "localization/DictionaryCheck.h"

namespace DTools {
namespace {

namespace fs = std::filesystem;

std::string Lower(std::string text) {
    for (char& c : text) {
        // The cast matters because tolower is undefined for negative char values. It works byte by
        // byte, so it suits ASCII keys and not accented or Cyrillic letters.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string WithoutSpaces(std::string text) {
    std::erase(text, ' ');
    return text;
}

// The name keys the catalogues compose for their categories, sounds and special entries.
std::set<std::string> CatalogueKeys() {
    std::set<std::string> keys;
    for (const std::string& key : Engine::Content::List("catalogues", ".json")) {
        std::string error;
        auto text = Engine::Content::ReadText(key, &error);
        // ASSERT macros cannot be used in a function that returns a value, so a failure is
        // recorded here and the loop goes on with an empty object.
        EXPECT_TRUE(text) << error;
        // The last argument turns exceptions off: malformed JSON gives a discarded value, which
        // the next check reports with the file's key.
        auto json = nlohmann::json::parse(text.value_or("{}"), nullptr, false);
        EXPECT_FALSE(json.is_discarded()) << key;
        // Calling value() on something that is not an object would throw, so discarded and
        // non-object files are skipped.
        if (!json.is_object()) {
            continue;
        }
        for (const auto& category : json.value("_soundCategories", nlohmann::json::array())) {
            // Category keys lose their spaces: "Farm Animals" becomes "category_farmanimals". A
            // category without a "key" makes at() throw instead of being passed over.
            const std::string formatted = WithoutSpaces(category.at("key").get<std::string>());
            keys.insert("category_" + Lower(formatted));
            for (const auto& sound : category.value("soundKeys", nlohmann::json::array())) {
                std::string name = Lower(sound.get<std::string>());
                // Sound names keep their word breaks as underscores, unlike categories: "Big Cow"
                // in "Farm Animals" gives "sound_farmanimals_big_cow".
                std::replace(name.begin(), name.end(), ' ', '_');
                keys.insert("sound_" + Lower(formatted) + "_" + name);
            }
        }
        // Special screens share the category_ prefix, so a name that also belongs to a category
        // adds no second key to the set.
        for (const auto& special : json.value("_specialScreens", nlohmann::json::array())) {
            keys.insert("category_" +
                        Lower(WithoutSpaces(special.at("nameKey").get<std::string>())));
        }
    }
    return keys;
}

class DictionaryContentTest : public Testing::LocalizationTest {
protected:
    void SetUp() override {
        LocalizationTest::SetUp();
        // The roots must be saved before InitRoots replaces them, as TearDown restores exactly
        // this list.
        savedRoots = Engine::Content::Roots();
        Engine::Content::InitRoots({GW_CONTENT_SOURCE_DIR});
    }
    void TearDown() override {
        Engine::Content::SetRoots(savedRoots);
        LocalizationTest::TearDown();
    }

    std::vector<fs::path> savedRoots;
};

// Every key the content refers to has its own non-empty text in every language: an empty
// attribute would silently show English, a missing one would show nothing.
TEST_F(DictionaryContentTest, EveryUsedKeyIsTranslatedIntoEveryLanguage) {
    std::set<std::string> catalogueKeys = CatalogueKeys();
    // Without this stop, a wrong content path would yield no keys and leave the catalogues
    // unchecked.
    ASSERT_FALSE(catalogueKeys.empty()) << "no catalogues in the content roots";
    std::vector<std::string> problems =
        DictionaryCheck::RunOnAppDictionary({catalogueKeys.begin(), catalogueKeys.end()});
    // Reports each problem as its own failure, so one run shows the full list.
    for (const std::string& problem : problems) {
        ADD_FAILURE() << problem;
    }
}

TEST_F(DictionaryContentTest, CheckReportsGapsInADictionary) {
    Resource("Broken", R"(<r>
        <a EN="A" RU="А" CN="甲" JP="エー" DE="A" PT="A"/>
        <b EN="B" RU="" CN="乙" JP="ビー" DE="B" PT="B"/>
        <a EN="A" RU="А" CN="甲" JP="エー" DE="A" PT="A"/>
    </r>)");
    // The order is part of the check: problems of the entries come first, in file order, then the
    // requested keys that were not found.
    EXPECT_EQ(DictionaryCheck::Run("Broken", {"a", "c"}),
              (std::vector<std::string>{"localization/Broken.xml: \"b\" has no RU text",
                                        "localization/Broken.xml: \"a\" appears more than once",
                                        "localization/Broken.xml: \"c\" is missing"}));
    // This first entry lacks four languages and has an extra attribute. Only the first message is
    // compared, so later ones do not matter here.
    Resource("Layout", R"(<r><a EN="A" RU="А" screen="x"/></r>)");
    EXPECT_EQ(DictionaryCheck::Run("Layout", {}).front(),
              "localization/Layout.xml: the first entry \"a\" must carry exactly EN, RU, CN, JP, "
              "DE, PT in this order");
}

TEST_F(DictionaryContentTest, LoadsCleanlyInEveryLanguage) {
    for (const std::string& language : DictionaryCheck::Languages()) {
        SCOPED_TRACE(language);
        // The log belongs to the fixture and would otherwise carry lines from one language to the
        // next.
        log.Clear();
        DTextSource source;
        source.resource = "Localization";
        // Otherwise the fixture's English device would override the language set below.
        source.runtimeLanguageDefinition = false;
        source.language = language;
        source.Init(false);
        EXPECT_EQ(source.LanguageCodes(), DictionaryCheck::Languages());
        EXPECT_TRUE(source.ExtraKeys().empty());
        EXPECT_EQ(source.language, language);
        EXPECT_GT(source.KeysTotal(), 0);
        // Even an info line, such as the one about duplicates, fails this check. The streamed
        // message is evaluated only on failure, so front() is not called on an empty list.
        EXPECT_TRUE(log.entries.empty()) << log.entries.front().message;
        EXPECT_FALSE(source.GetLocalText("category_farmanimals").empty());
    }
}

}  // namespace
}  // namespace DTools
