/*
 * Checks where built-in localization texts are read from and which requests are refused. Each test
 * gets two content folders of its own, searched in order, and writes files into them before
 * reading by name. Registered text stands in front of both folders.
 */
#include "localization/BuiltInResources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "LocalizationTestSupport.h"
#include "engine/core/Content.h"

namespace DTools {
namespace {

class BuiltInResourcesTest : public Testing::LocalizationTest {
protected:
    void SetUp() override {
        LocalizationTest::SetUp();
        // ctest runs each case as its own process, in parallel: folders of their own.
        std::string unique = std::to_string(getpid());
        first = ::testing::TempDir() + "gw_loc_first_" + unique;
        second = ::testing::TempDir() + "gw_loc_second_" + unique;
        for (const auto& dir : {first, second}) {
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir / "localization");
        }
        // The content roots are shared by the whole process, so the old ones are kept here and put
        // back in TearDown.
        savedRoots = Engine::Content::Roots();
        Engine::Content::SetRoots({first, second});
    }
    void TearDown() override {
        Engine::Content::SetRoots(savedRoots);
        std::filesystem::remove_all(first);
        std::filesystem::remove_all(second);
        LocalizationTest::TearDown();
    }
    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    std::filesystem::path first, second;
    std::vector<std::filesystem::path> savedRoots;
};

TEST_F(BuiltInResourcesTest, FirstContentFolderThatHasTheFileWins) {
    Write(second / "localization/Texts.xml", "second");
    EXPECT_EQ(BuiltInResources::ReadText("Texts"), "second");
    // The name was already read from the second folder, so this also shows that an earlier result
    // is not held on to.
    Write(first / "localization/Texts.xml", "first");
    EXPECT_EQ(BuiltInResources::ReadText("Texts"), "first");
    BuiltInResources::Register("Texts", "memory");
    EXPECT_EQ(BuiltInResources::ReadText("Texts"), "memory");
}

TEST_F(BuiltInResourcesTest, RefusesOversizedFilesAndEscapingNames) {
    // One byte over the limit, the smallest size that must be refused.
    Write(first / "localization/Big.xml", std::string(BuiltInResources::MaxBytes + 1, ' '));
    EXPECT_FALSE(BuiltInResources::ReadText("Big"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "more than the limit"), 1);

    // The file does exist one level above the localization folder, so "../Secret" is refused for
    // its path and not for a missing file. The second name climbs one level further, out of the
    // root itself.
    Write(first / "Secret.xml", "<r/>");
    EXPECT_FALSE(BuiltInResources::ReadText("../Secret"));
    EXPECT_FALSE(BuiltInResources::ReadText("x/../../../Secret"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "leaves the content roots"), 2);
}

}  // namespace
}  // namespace DTools
