#include "localization/DLocalizationManager.h"

#include <gtest/gtest.h>

#include "LocalizationTestSupport.h"

namespace DTools {
namespace {

class DLocalizationManagerTest : public Testing::LocalizationTest {
protected:
    void TearDown() override {
        DLocalizationManager::ResetInstance();
        LocalizationTest::TearDown();
    }
};

TEST_F(DLocalizationManagerTest, InstanceIsCreatedOnceFromTheLocalizationResource) {
    SetDeviceLanguage("German");
    Resource("Localization",
             R"(<r><video_failed EN="Video failed" DE="Video fehlgeschlagen"/></r>)");
    DLocalizationManager& manager = DLocalizationManager::Instance();
    EXPECT_EQ(&manager, &DLocalizationManager::Instance());
    EXPECT_EQ(manager.resource, "Localization");
    EXPECT_TRUE(manager.runtimeLanguageDefinition);
    EXPECT_TRUE(manager.Inited());
    EXPECT_EQ(manager.GetLocalText("video_failed"), "Video fehlgeschlagen");
}

}  // namespace
}  // namespace DTools
