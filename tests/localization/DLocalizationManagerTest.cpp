/*
 * Checks how the shared localization manager comes to exist: found in the scene, created on first
 * use, or made without an engine. The instance is static and outlives a test, so it is reset
 * before and after each one. A test that needs scene objects calls StartEngine first and then asks
 * for the instance.
 */
#include "localization/DLocalizationManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "LocalizationTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace DTools {
namespace {

class DLocalizationManagerTest : public Testing::LocalizationTest {
protected:
    void SetUp() override {
        LocalizationTest::SetUp();
        DLocalizationManager::ResetInstance();
        Resource("Localization",
                 R"(<r><video_failed EN="Video failed" DE="Video fehlgeschlagen"/></r>)");
    }
    void TearDown() override {
        // The runtime goes before the instance is reset, as the manager may be a component on one
        // of its objects.
        runtime.reset();
        DLocalizationManager::ResetInstance();
        LocalizationTest::TearDown();
    }
    // Not part of SetUp, because one test has to run without a runtime.
    void StartEngine() {
        runtime = std::make_unique<Engine::Runtime>(std::make_unique<Engine::FixedStepClock>(60));
    }

    std::unique_ptr<Engine::Runtime> runtime;
};

TEST_F(DLocalizationManagerTest, AutoCreatedManagerReadsLocalizationAtOnce) {
    StartEngine();
    // Set before the first Instance call, since the manager created there loads its texts at once.
    SetDeviceLanguage("German");
    DLocalizationManager& manager = DLocalizationManager::Instance();
    EXPECT_EQ(&manager, &DLocalizationManager::Instance());
    EXPECT_EQ(manager.GetGameObject().Name(), "Auto_DLocalizationManager");
    EXPECT_EQ(runtime->ActiveScene().FindRoot("Auto_DLocalizationManager"),
              &manager.GetGameObject());
    EXPECT_EQ(manager.resource, "Localization");
    EXPECT_TRUE(manager.runtimeLanguageDefinition);
    EXPECT_TRUE(manager.Inited());
    EXPECT_EQ(manager.GetLocalText("video_failed"), "Video fehlgeschlagen");
}

TEST_F(DLocalizationManagerTest, ManagerInASceneIsUsedAndLoadedByItsFirstLookup) {
    StartEngine();
    Resource("SceneTexts", R"(<r><video_failed EN="From the scene"/></r>)");
    auto* object = Engine::GameObject::Create("Localization");
    auto* placed = object->AddComponent<DLocalizationManager>();
    placed->resource = "SceneTexts";

    DLocalizationManager& manager = DLocalizationManager::Instance();
    EXPECT_EQ(&manager, placed);
    // Instance only finds a placed manager and does not load it, so its resource field can still
    // be set until the first lookup.
    EXPECT_FALSE(manager.Inited());
    EXPECT_EQ(manager.GetLocalText("video_failed"), "From the scene");
    EXPECT_EQ(runtime->ActiveScene().FindRoot("Auto_DLocalizationManager"), nullptr);
}

TEST_F(DLocalizationManagerTest, DestroyedManagerIsReplacedOnNextUse) {
    StartEngine();
    DLocalizationManager* first = &DLocalizationManager::Instance();
    // Destroyed within the call, so the next Instance has to notice it without a frame in between.
    Engine::DestroyImmediate(&first->GetGameObject());
    DLocalizationManager& second = DLocalizationManager::Instance();
    EXPECT_EQ(second.GetGameObject().Name(), "Auto_DLocalizationManager");
    EXPECT_EQ(second.GetLocalText("video_failed"), "Video failed");
}

TEST_F(DLocalizationManagerTest, WithoutTheEngineAManagerStillServesTexts) {
    DLocalizationManager& manager = DLocalizationManager::Instance();
    EXPECT_EQ(&manager, &DLocalizationManager::Instance());
    EXPECT_EQ(manager.GetLocalText("video_failed"), "Video failed");
}

}  // namespace
}  // namespace DTools
