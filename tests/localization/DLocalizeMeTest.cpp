/*
 * Checks the component that writes localized text into a label, and the tool that does the same
 * for lists of labels. A test creates objects, fills in the public fields and then calls
 * runtime->Step, because the text is written when the component starts. The code is either a key
 * to look up or, with substitutes, a template whose parts are replaced one after another. Texts
 * come from the shared manager unless the component has a source of its own.
 */
#include "localization/DLocalizeMe.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "LocalizationTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "localization/DLocalizationManager.h"
#include "localization/GUILocalizationTool.h"

namespace DTools {
namespace {

using Engine::LogLevel;

// Start of the logged error for a missing key; the key follows in square brackets, as in "[nope]".
constexpr const char* kMissing = "Не найден ключ локализации: ";

class LocalizedLabelTest : public Testing::LocalizationTest {
protected:
    void SetUp() override {
        LocalizationTest::SetUp();
        DLocalizationManager::ResetInstance();
        Resource("Localization", R"(<r>
            <title EN="Sounds" RU="Звуки"/>
            <sec EN="sec" RU="сек"/>
            <games EN="Games" RU="Игры"/>
        </r>)");
        runtime = std::make_unique<Engine::Runtime>(std::make_unique<Engine::FixedStepClock>(60));
    }
    void TearDown() override {
        runtime.reset();
        DLocalizationManager::ResetInstance();
        LocalizationTest::TearDown();
    }

    /// A label object with a DLocalizeMe that starts on the next frame.
    template <class... Labels>
    DLocalizeMe* Label(const std::string& code, std::vector<DLocalizeMe::Substitute> subs = {}) {
        Engine::GameObject* object = Engine::GameObject::Create("Label");
        (object->AddComponent<Labels>(), ...);
        auto* localize = object->AddComponent<DLocalizeMe>();
        localize->code = code;
        localize->substitutes = std::move(subs);
        return localize;
    }
    static std::string PlainText(DLocalizeMe* c) {
        return c->GetComponent<Engine::Text>()->GetText();
    }
    static std::string RichTextOf(DLocalizeMe* c) {
        return c->GetComponent<Engine::RichText>()->GetText();
    }

    std::unique_ptr<Engine::Runtime> runtime;
};

TEST_F(LocalizedLabelTest, KeyOnAPlainLabelShowsItsTextWhenStarted) {
    SetDeviceLanguage("Russian");
    DLocalizeMe* label = Label<Engine::Text>("title");
    EXPECT_EQ(PlainText(label), "");
    runtime->Step();
    EXPECT_EQ(PlainText(label), "Звуки");
}

TEST_F(LocalizedLabelTest, TemplateWithAPlaceholderTwiceIsFilledAndNotLookedUp) {
    DLocalizeMe* label =
        Label<Engine::Text>("5 {s} / 10 {s}", {DLocalizeMe::Substitute{"{s}", "sec"}});
    runtime->Step();
    EXPECT_EQ(PlainText(label), "5 sec / 10 sec");
    // Looking up the whole template as a key would have logged an error, since the dictionary has
    // no such entry.
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(LocalizedLabelTest, SubstitutesApplyInListOrderToTheGrowingText) {
    // The first replacement puts a placeholder in that the second one then fills.
    DLocalizeMe* label = Label<Engine::Text>("[a]", {DLocalizeMe::Substitute{"[a]", "title"},
                                                     DLocalizeMe::Substitute{"Sound", "games"}});
    runtime->Step();
    EXPECT_EQ(PlainText(label), "Gamess");
}

TEST_F(LocalizedLabelTest, BlankSubstituteCodeLeavesTheTemplate) {
    // The last two are the no-break space and the ideographic space in UTF-8, so blank means more
    // than the ASCII characters. The template holds a space and a tab, which would change if those
    // codes were applied.
    for (const char* blank : {"", " ", "\t\n", "\xC2\xA0", "\xE3\x80\x80"}) {
        DLocalizeMe::Substitute substitute{blank, "title"};
        EXPECT_EQ(substitute.Apply(nullptr, "a b\tc"), "a b\tc") << '"' << blank << '"';
    }
    EXPECT_EQ(log.Errors(), 0);  // a blank code looks nothing up
}

TEST_F(LocalizedLabelTest, MissingSubstituteKeyReplacesWithEmptyText) {
    DLocalizeMe::Substitute substitute{"{x}", "nope"};
    EXPECT_EQ(substitute.Apply(nullptr, "a{x}b"), "ab");
    EXPECT_EQ(log.Count(LogLevel::Error, std::string(kMissing) + "[nope]"), 1);
}

TEST_F(LocalizedLabelTest, ObjectWithBothLabelsGetsTheRichOne) {
    DLocalizeMe* label = Label<Engine::Text, Engine::RichText>("title");
    label->GetComponent<Engine::Text>()->SetText("untouched");
    runtime->Step();
    EXPECT_EQ(RichTextOf(label), "Sounds");
    EXPECT_EQ(PlainText(label), "untouched");
}

TEST_F(LocalizedLabelTest, ObjectWithoutALabelIsLeftAlone) {
    DLocalizeMe* label = Label<>("title");
    runtime->Step();
    label->Init();  // and again: still nothing to write into, nothing breaks
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(LocalizedLabelTest, InitRewritesAfterALanguageChange) {
    DLocalizeMe* label = Label<Engine::RichText>("title");
    runtime->Step();
    EXPECT_EQ(RichTextOf(label), "Sounds");
    DLocalizationManager& manager = DLocalizationManager::Instance();
    // The language is now chosen by hand through ChangeLanguage. Labels are not told of the
    // change, so whoever switches the language has to call Init on them.
    manager.runtimeLanguageDefinition = false;
    manager.ChangeLanguage("RU");
    EXPECT_EQ(RichTextOf(label), "Sounds");  // written once, at start
    label->Init();
    EXPECT_EQ(RichTextOf(label), "Звуки");
}

TEST_F(LocalizedLabelTest, OwnTextSourceIsUsedForKeysAndSubstitutes) {
    Resource("Other", R"(<r><title EN="Other title"/><sec EN="s"/></r>)");
    auto* sourceObject = Engine::GameObject::Create("Texts");
    auto* source = sourceObject->AddComponent<DTextSource>();
    source->resource = "Other";
    DLocalizeMe* key = Label<Engine::Text>("title");
    // Set before the step, like the other fields. "Other title" and "s" differ from the shared
    // "Sounds" and "sec", so the results show which source was read.
    key->textSource = source;
    DLocalizeMe* templ = Label<Engine::Text>("9{s}", {DLocalizeMe::Substitute{"{s}", "sec"}});
    templ->textSource = source;
    runtime->Step();
    EXPECT_EQ(PlainText(key), "Other title");
    EXPECT_EQ(PlainText(templ), "9s");
}

TEST_F(LocalizedLabelTest, SpecialResultsReplaceDictionaryLookups) {
    int calls = 0;
    // The function captures calls by reference, and the registry is static, so it must be replaced
    // or removed before this test ends.
    DLocalizeMe::Substitute::RegisterSpecial("player", [&] {
        ++calls;
        return std::string("Ann");
    });
    ASSERT_NE(DLocalizeMe::Substitute::SpecialResults(), nullptr);
    DLocalizeMe::Substitute substitute{"%p", "player"};
    EXPECT_EQ(substitute.Apply(nullptr, "Hi %p, %p!"), "Hi Ann, Ann!");
    // Called once for each Apply, even though the placeholder occurs twice.
    EXPECT_EQ(calls, 1);

    DLocalizeMe::Substitute::RegisterSpecial("player", [] { return std::string("Bob"); });
    EXPECT_EQ(substitute.Apply(nullptr, "%p"), "Bob");

    // Registering null removes the entry, which also leaves the static registry without it for
    // later tests.
    DLocalizeMe::Substitute::RegisterSpecial("player", nullptr);
    EXPECT_EQ(DLocalizeMe::Substitute::SpecialResults()->count("player"), 0u);
    EXPECT_EQ(substitute.Apply(nullptr, "%p"), "");  // back to the dictionary, which lacks it
    EXPECT_EQ(log.Count(LogLevel::Error, std::string(kMissing) + "[player]"), 1);
}

TEST_F(LocalizedLabelTest, AuthoredFieldsLoadFromATemplate) {
    Engine::TemplateAsset asset;
    asset.key = "templates/Test.json";
    asset.root = nlohmann::json::parse(R"({
        "name": "Label",
        "components": [
            { "type": "Text" },
            { "type": "DLocalizeMe", "code": "<b>{t}</b>",
              "substitutes": [ { "code": "{t}", "result": "games" } ] }
        ] })");
    std::vector<std::string> errors;
    Engine::GameObject* object = Engine::Prefab::Instantiate(asset, nullptr, &errors);
    // The message is only built when the check fails, so front is never called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    runtime->Step();
    EXPECT_EQ(object->GetComponent<Engine::Text>()->GetText(), "<b>Games</b>");
}

class GUILocalizationToolTest : public LocalizedLabelTest {};

TEST_F(GUILocalizationToolTest, LocalizesPlainLabelsThenRichLabelsInOrder) {
    auto* object = Engine::GameObject::Create("Panel");
    auto* plain = Engine::GameObject::Create("Plain", object)->AddComponent<Engine::Text>();
    auto* rich = Engine::GameObject::Create("Rich", object)->AddComponent<Engine::RichText>();
    auto* tool = object->AddComponent<GUILocalizationTool>();
    LocalizedTextMP richEntry;
    richEntry.key = "missing_rich";
    richEntry.text = rich;
    LocalizedText plainEntry;
    plainEntry.key = "games";
    plainEntry.text = plain;
    // This entry has no label. Its key is still looked up and logged, and the missing label breaks
    // nothing.
    LocalizedText plainMissing;
    plainMissing.key = "missing_plain";
    // The rich list is filled first here, yet the errors below must name the plain key first: the
    // order comes from the tool.
    tool->localizedTextMPs = {richEntry};
    tool->localizedTexts = {plainEntry, plainMissing};
    runtime->Step();
    EXPECT_EQ(plain->GetText(), "Games");
    // A missing key writes empty text into the label.
    EXPECT_EQ(rich->GetText(), "");
    ASSERT_EQ(log.Errors(), 2);
    std::vector<std::string> errors;
    for (const auto& entry : log.entries) {
        if (entry.level == LogLevel::Error) {
            errors.push_back(entry.message);
        }
    }
    EXPECT_EQ(errors, (std::vector<std::string>{std::string(kMissing) + "[missing_plain]",
                                                std::string(kMissing) + "[missing_rich]"}));
}

TEST_F(GUILocalizationToolTest, EmptyListsDoNothing) {
    Engine::GameObject::Create("Panel")->AddComponent<GUILocalizationTool>();
    runtime->Step();
    EXPECT_EQ(log.Errors(), 0);
    // With nothing to localize the tool does not ask for the manager, so none was created on the
    // side.
    EXPECT_EQ(runtime->ActiveScene().FindRoot("Auto_DLocalizationManager"), nullptr);
}

}  // namespace
}  // namespace DTools
