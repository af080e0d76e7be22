/*
 * Checks how one line of a scenario script is split into words, with quotes, escapes and comments,
 * and how an open quote is refused.
 */
#include <gtest/gtest.h>

#include "app/ScenarioRunner.h"

namespace Gigglewick::Shell {
namespace {

TEST(ScenarioRunnerTest, TokenizesQuotesEscapesAndComments) {
    std::vector<std::string> words;
    std::string error;
    ASSERT_TRUE(ScenarioRunner::Tokenize(R"(expect toast "Video \"failed\" to load"  # a comment)",
                                         words, error));
    EXPECT_EQ(words, (std::vector<std::string>{"expect", "toast", "Video \"failed\" to load"}));
    // Quotes may open in the middle of a word: they are dropped, the blank inside is kept and
    // "[1]" stays attached.
    ASSERT_TRUE(ScenarioRunner::Tokenize("tap text:\"Farm Animals\"[1]", words, error));
    EXPECT_EQ(words, (std::vector<std::string>{"tap", "text:Farm Animals[1]"}));
    ASSERT_TRUE(ScenarioRunner::Tokenize("   # only a comment", words, error));
    EXPECT_TRUE(words.empty());
    EXPECT_FALSE(ScenarioRunner::Tokenize("expect log \"open", words, error));
    EXPECT_EQ(error, "unterminated quoted text");
}

}  // namespace
}  // namespace Gigglewick::Shell
