/*
 * Checks which content keys are accepted, how a key is looked up through an ordered list of root
 * folders, and where that list comes from. Resolve answers with the first folder that holds the
 * key, with nothing when none does, and refuses an unsafe key with a logged error. FromEnvironment
 * uses a variable or, without it, the roots set on Content, so the last test saves and restores
 * both.
 */
#include "engine/render/ContentRoots.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "LogCapture.h"
#include "engine/core/Content.h"

namespace Engine::Testing {
namespace {

struct KeyCase {
    const char* key;
    bool safe;
};

class ContentKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ContentKeyTest, OnlyRelativeKeysInsideTheRootsAreSafe) {
    EXPECT_EQ(ContentRoots::IsSafeKey(GetParam().key), GetParam().safe) << GetParam().key;
}

// Two dots are refused only as a whole path part: a..b/c.png passes, while sprites/.. fails
// although it climbs no higher than the root itself. The backslash key is unsafe too, even where
// the system would take it for one plain file name.
INSTANTIATE_TEST_SUITE_P(
    Keys, ContentKeyTest,
    ::testing::Values(KeyCase{"sprites/panel.png", true}, KeyCase{"fonts.json", true},
                      KeyCase{"a..b/c.png", true}, KeyCase{"./sprites/x.png", true},
                      KeyCase{"", false}, KeyCase{"../secret.png", false},
                      KeyCase{"sprites/../../etc/passwd", false}, KeyCase{"sprites/..", false},
                      KeyCase{"/etc/passwd", false}, KeyCase{"sprites\\..\\x.png", false}));

TEST(ContentRootsTest, FirstRootHoldingTheKeyWins) {
    auto base =
        std::filesystem::temp_directory_path() / ("gw_roots_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(base / "a" / "sprites");
    std::filesystem::create_directories(base / "b" / "sprites");
    // x.png is in b alone and y.png in both, so the first lookup must fall through to b and the
    // second must stop at a.
    std::ofstream(base / "b" / "sprites" / "x.png") << "b";
    std::ofstream(base / "b" / "sprites" / "y.png") << "b";
    std::ofstream(base / "a" / "sprites" / "y.png") << "a";
    ContentRoots roots({base / "a", base / "b"});
    EXPECT_EQ(roots.Resolve("sprites/x.png"), base / "b" / "sprites" / "x.png");
    EXPECT_EQ(roots.Resolve("sprites/y.png"), base / "a" / "sprites" / "y.png");
    EXPECT_FALSE(roots.Resolve("sprites/z.png"));
    LogCapture log;
    // Seen from root a, this path leads to a file that exists, so a plain lookup would find it;
    // the key must be refused for its form.
    EXPECT_FALSE(roots.Resolve("../b/sprites/x.png"));
    EXPECT_EQ(log.Errors("refused"), 1);
    std::filesystem::remove_all(base);
}

TEST(ContentRootsTest, EnvironmentListIsColonSeparated) {
    const char* old = std::getenv("GW_CONTENT_DIRS");
    // Copied, because the pointer from getenv may not outlast the setenv below.
    std::string saved = old ? old : "";
    ::setenv("GW_CONTENT_DIRS", "/tmp/one::/tmp/two", 1);
    auto roots = ContentRoots::FromEnvironment();
    // The empty entry between the two colons is dropped, so three fields give two roots.
    ASSERT_EQ(roots.Roots().size(), 2u);
    EXPECT_EQ(roots.Roots()[0], "/tmp/one");
    EXPECT_EQ(roots.Roots()[1], "/tmp/two");
    // Unset, the engine's configured roots are used.
    ::unsetenv("GW_CONTENT_DIRS");
    auto configured = Content::Roots();
    Content::SetRoots({"/tmp/configured"});
    ASSERT_EQ(ContentRoots::FromEnvironment().Roots().size(), 1u);
    EXPECT_EQ(ContentRoots::FromEnvironment().Roots()[0], "/tmp/configured");
    Content::SetRoots(configured);
    if (old) {
        ::setenv("GW_CONTENT_DIRS", saved.c_str(), 1);
    } else {
        ::unsetenv("GW_CONTENT_DIRS");
    }
}

}  // namespace
}  // namespace Engine::Testing
