// The authored models under content/models: every catalogue entry has one, each loads cleanly,
// carries the parameters and states the app drives, and stays inside its icon while animating.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "LogCapture.h"
#include "engine/render3d/IconRenderer.h"
#include "engine/render3d/ModelLibrary.h"
#include "engine/render3d/ModelLoader.h"

using namespace Engine;

namespace {

const char* kModels[] = {
    "AirHorn",   "WhoopeeCushion", "Cow",       "Spring", "Ghost",     "Clippers", "Siren",
    "Door",      "Megaphone",      "SodaCan",   "Bomb",   "RayGun",    "Phone",    "Dog",
    "Cactus",    "Calendar",       "PartyHorn", "Drum",   "Buzzer",    "MagicHat", "Robot",
    "Ufo",       "Rocket",         "Bird",      "Bell",   "TissueBox", "Whistle",  "RubberDuck",
    "FryingPan", "Cloud"};

class ContentModel : public testing::TestWithParam<const char*> {
protected:
    std::shared_ptr<const Model> Load() {
        ModelLibrary library({std::filesystem::path(GW_CONTENT_SOURCE_DIR)});
        return library.Load(std::string("models/") + GetParam() + ".json");
    }
};

TEST_P(ContentModel, LoadsWithTheParametersAndStatesTheAppDrives) {
    LogCapture log;
    auto model = Load();
    ASSERT_TRUE(model);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    const AnimatorController& a = model->animation;
    auto type = [&](const char* name) {
        int i = a.FindParameter(name);
        return i < 0 ? -1 : static_cast<int>(a.parameters[i].type);
    };
    EXPECT_EQ(type("Play"), static_cast<int>(AnimatorParameterType::Bool));
    EXPECT_EQ(type("Default"), static_cast<int>(AnimatorParameterType::Bool));
    EXPECT_EQ(type("Duration"), static_cast<int>(AnimatorParameterType::Float));
    int rest = a.FindState("Rest");
    int play = a.FindState("Play");
    ASSERT_GE(rest, 0);
    ASSERT_GE(play, 0);
    EXPECT_EQ(a.defaultState, rest);
    EXPECT_TRUE(a.states[rest].clip.loop);
    EXPECT_FALSE(a.states[play].clip.loop);
    EXPECT_EQ(a.states[play].behaviours, std::vector<std::string>{"ModelBehaviour"});
    EXPECT_EQ(a.states[rest].behaviours, std::vector<std::string>{"ModelBehaviourSetDefault"});
    EXPECT_GT(model->TriangleCount(), 100u);
}

TEST_P(ContentModel, PlaysAndReturnsToRestInsideItsIcon) {
    LogCapture log;  // the app's behaviours are not registered here
    auto model = Load();
    ASSERT_TRUE(model);
    IconInstance icon(model);
    const int size = 64;
    auto expectInside = [&](const char* when) {
        RgbaTexture tex;
        IconRenderer::Render(icon, tex, size, size);
        int border = 0;
        int minX = size, maxX = -1, minY = size, maxY = -1;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                if (tex.Alpha(x, y) > 0) {
                    border += x == 0 || y == 0 || x == size - 1 || y == size - 1;
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
            }
        }
        EXPECT_EQ(border, 0) << when << ": the model leaves its icon";
        EXPECT_GE(std::max(maxX - minX, maxY - minY), size / 2)
            << when << ": the model is too small to read";
    };
    icon.Advance(0);
    for (int i = 0; i < 4; ++i) {
        expectInside("rest");
        icon.Advance(0.5f);
    }
    Animator& animator = icon.GetAnimator();
    animator.SetBool("Play", true);
    icon.Advance(1 / 60.0f);
    EXPECT_EQ(animator.CurrentStateName(), "Play");
    // The app's behaviour clears "Play" when the state is left; it is not registered here, so
    // clear it now, or the end of the clip would go to rest and straight back to Play.
    animator.SetBool("Play", false);
    float length = model->animation.states[model->animation.FindState("Play")].clip.length;
    for (int i = 0; i < 6; ++i) {
        icon.Advance(length / 6);
        expectInside("play");
    }
    icon.Advance(0.5f);
    EXPECT_EQ(animator.CurrentStateName(), "Rest");
}

INSTANTIATE_TEST_SUITE_P(All, ContentModel, testing::ValuesIn(kModels));

TEST(ContentModels, EveryModelFileIsACatalogueModel) {
    // A stray file would be shipped as an icon nobody uses; a typo in a name would be one too.
    std::set<std::string> expected(std::begin(kModels), std::end(kModels));
    for (const auto& e : std::filesystem::directory_iterator(
             std::filesystem::path(GW_CONTENT_SOURCE_DIR) / "models")) {
        if (e.path().extension() == ".json") {
            EXPECT_TRUE(expected.count(e.path().stem().string())) << e.path();
        }
    }
}

}  // namespace
