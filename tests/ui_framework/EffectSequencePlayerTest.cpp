#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "tests/ui_framework/UiFrameworkFixture.h"
#include "ui/EffectSequencePlayer.h"

namespace Velvik::Core::Services::UI::Testing {
namespace {

class EffectSequencePlayerTest : public UiFrameworkFixture {};

TEST_F(EffectSequencePlayerTest, PlaysOnRealTimeAndAReplayNeverDriftsFromRest) {
    Engine::TemplateAsset asset{
        "uitest/Effects.json",
        {{"name", "Badge"},
         {"components",
          {{{"type", "RectTransform"}},
           {{"type", "Image"}, {"color", "#336699"}},
           {{"type", "EffectSequencePlayer"},
            {"effects",
             {{{"kind", "punch"}, {"duration", 0.3}, {"punch", {0.5, 0.5, 0}}},
              {{"kind", "flash"}, {"delay", 0.1}, {"duration", 0.2}, {"color", "#FFFFFF"}},
              {{"kind", "particles"}, {"delay", 0.05}, {"duration", 0.3}, {"count", 5}}}}}}}}};
    Engine::GameObject* badge = Engine::Prefab::Instantiate(asset, nullptr);
    auto* player = badge->GetComponent<EffectSequencePlayer>();
    auto* image = badge->GetComponent<Engine::Image>();
    const Engine::Color rest = image->GetColor();
    EXPECT_FLOAT_EQ(player->TotalDuration(), 0.35f);

    Engine::Time::SetTimeScale(0);
    player->Play();
    float swing = 0;
    for (int i = 0; i < 9; ++i) {  // 0.15 s: punching, flashing, particles out
        Frames(1);
        swing = std::max(swing, std::fabs(badge->GetTransform().LocalScale().x - 1));
    }
    EXPECT_GT(swing, 0.1f);
    EXPECT_GT(image->GetColor().r, rest.r + 0.1f) << "on its way to white";
    EXPECT_EQ(badge->ChildCount(), 5u);

    player->Play();  // again, half way through
    Frames(1);
    EXPECT_EQ(badge->ChildCount(), 5u) << "the first burst made way for the second";
    Frames(23);
    Engine::Time::SetTimeScale(1);
    EXPECT_FLOAT_EQ(badge->GetTransform().LocalScale().x, 1.0f);
    EXPECT_NEAR(image->GetColor().r, rest.r, 1e-5f);
    EXPECT_NEAR(image->GetColor().b, rest.b, 1e-5f);
    EXPECT_EQ(badge->ChildCount(), 0u) << "particles go when they have flown";
}

TEST_F(EffectSequencePlayerTest, AnUnknownKindIsReported) {
    Engine::TemplateAsset asset{
        "uitest/BadEffect.json",
        {{"name", "Bad"},
         {"components",
          {{{"type", "RectTransform"}},
           {{"type", "EffectSequencePlayer"}, {"effects", {{{"kind", "explode"}}}}}}}}};
    Engine::GameObject* bad = Engine::Prefab::Instantiate(asset, nullptr);
    EXPECT_TRUE(world->Logged("Effect sequence: unknown effect kind \"explode\""));
    bad->GetComponent<EffectSequencePlayer>()->Play();
    Frames(2);
}

}  // namespace
}  // namespace Velvik::Core::Services::UI::Testing
