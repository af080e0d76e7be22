/*
 * Covers the picture side of an icon: its texture, its lights and what happens to both the texture
 * and the row slot when it is destroyed. GetTexture fixes the size on its first call, and the
 * icon's camera fills the texture on later frames while the object is active. The tests recognise
 * a redraw by the texture's contentHash, which is 0 until something has been drawn.
 */
#include <gtest/gtest.h>
#include <algorithm>

#include "catalogue/ModelIcon.h"
#include "engine/render3d/Animator.h"
#include "engine/render3d/ModelRig.h"
#include "tests/model_icons/ModelIconFixture.h"

namespace Gigglewick::Testing {
namespace {

using Engine::Color;
using Engine::Vector2;

using ModelIconTexture = ModelIconFixture;

TEST_F(ModelIconTexture, FirstSizeIsCutTowardsZeroAndTheTextureIsKept) {
    ModelIcon* icon = MakeIcon();
    auto first = icon->GetTexture(Vector2(120.7f, 80.2f));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 120);
    EXPECT_EQ(first->height, 80);
    EXPECT_EQ(first->depthBits, 16);

    // A later size is ignored: the same texture comes back, still 120 by 80.
    auto second = icon->GetTexture(Vector2(300, 40));
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->width, 120);
    EXPECT_EQ(second->height, 80);

    auto* camera = icon->GetGameObject().GetComponentInChildren<Engine::ModelCamera>(true);
    EXPECT_EQ(camera->TargetTexture(), first);
}

TEST_F(ModelIconTexture, BrokenSizesGiveAnEmptyTextureNotACrash) {
    // A negative side, a NaN and a size below one pixel, which is cut to 0 by 0. Each must leave
    // at least one side at zero, so that the product is 0.
    for (Vector2 size : {Vector2(-5, 10), Vector2(std::nanf(""), 3), Vector2(0.9f, 0.9f)}) {
        ModelIcon* icon = MakeIcon();
        auto texture = icon->GetTexture(size);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->width * texture->height, 0);
        world.Frames(2);  // the camera draws into it without tripping
    }
}

TEST_F(ModelIconTexture, DrawsOnlyWhileItsObjectIsActive) {
    ModelIcon* icon = MakeIcon();
    auto texture = icon->GetTexture(Vector2(48, 48));
    world.Frames(1);
    ASSERT_NE(texture->contentHash, 0u);
    // The animation is running when the icon is hidden, so a camera that went on drawing would
    // change the hash.
    icon->SetActiveAnim(true, 1);
    world.Frames(5);
    const uint64_t playing = texture->contentHash;

    icon->GetGameObject().SetActive(false);
    // A hidden icon keeps its last picture whatever its model would do.
    icon->SetLightsColors(Color(0, 0, 1), Color(0, 1, 0));
    world.Frames(20);
    EXPECT_EQ(texture->contentHash, playing);

    icon->GetGameObject().SetActive(true);
    world.Frames(1);
    // The lights changed while the icon was hidden, so the first frame after its return must give
    // another picture.
    EXPECT_NE(texture->contentHash, playing);
}

TEST_F(ModelIconTexture, AnIconNeverShownHoldsNoPixels) {
    // Rows below the fold make their icons hidden; only a first picture brings the pixels.
    ModelIcon* icon = MakeIcon();
    auto texture = icon->GetTexture(Vector2(48, 40));
    // Hidden before any frame is stepped with the texture, so the camera has had no chance to draw
    // into it.
    icon->GetGameObject().SetActive(false);
    world.Frames(3);
    EXPECT_EQ(texture->width, 48);
    EXPECT_EQ(texture->height, 40);
    EXPECT_TRUE(texture->pixels.empty());
    EXPECT_EQ(texture->contentHash, 0u);

    icon->GetGameObject().SetActive(true);
    world.Frames(2);  // it starts, then its camera draws
    EXPECT_NE(texture->contentHash, 0u);
    // Four bytes for each of the 48 * 40 pixels, 7680 in all.
    ASSERT_EQ(texture->pixels.size(), 48u * 40u * 4u);
    // A buffer of the right size could still be blank, so at least one byte has to be set.
    EXPECT_TRUE(std::any_of(texture->pixels.begin(), texture->pixels.end(),
                            [](uint8_t b) { return b != 0; }));
}

// The colours passed in, followed by the colours expected on the two lights.
struct LightCase {
    const char* name;
    Color bottom;
    Color top;
    Color bottomLight;
    Color topLight;
};

class ModelIconLights : public ModelIconFixture, public testing::WithParamInterface<LightCase> {};

// Each colour goes through HSV with its saturation raised to 1. The result is read straight from
// the lights, so no frame is needed.
TEST_P(ModelIconLights, KeepHueAndValueAtFullSaturation) {
    const LightCase& c = GetParam();
    ModelIcon* icon = MakeIcon();
    auto* top = icon->GetGameObject().Find("TopLight")->GetComponent<Engine::ModelLight>();
    auto* bottom = icon->GetGameObject().Find("BottomLight")->GetComponent<Engine::ModelLight>();
    icon->SetLightsColors(c.bottom, c.top);
    EXPECT_NEAR(bottom->color.r, c.bottomLight.r, 1e-5f);
    EXPECT_NEAR(bottom->color.g, c.bottomLight.g, 1e-5f);
    EXPECT_NEAR(bottom->color.b, c.bottomLight.b, 1e-5f);
    EXPECT_NEAR(top->color.r, c.topLight.r, 1e-5f);
    EXPECT_NEAR(top->color.g, c.topLight.g, 1e-5f);
    EXPECT_NEAR(top->color.b, c.topLight.b, 1e-5f);
}

// HueIsKept, traced: (0.2, 0.4, 0.8) has value 0.8, and green lies (0.4 - 0.2) / (0.8 - 0.2) = 1/3
// of the way from the lowest channel to the highest. At full saturation the lowest becomes 0 and
// green becomes 0.8 / 3. MagentaWrapsTheHue gives blue 0.9 * 0.5 = 0.45 in the same way, and
// ValueAboveOne shows that values over 1 are not clamped.
INSTANTIATE_TEST_SUITE_P(
    Colors, ModelIconLights,
    testing::Values(
        // White has hue 0 and saturation 0: saturating it gives red, not white.
        LightCase{"GreenAndWhite", Color(0, 1, 0), Color(1, 1, 1), Color(0, 1, 0), Color(1, 0, 0)},
        LightCase{"PaletteColour", Color(0.5f, 0.25f, 0.25f), Color(1, 1, 1), Color(0.5f, 0, 0),
                  Color(1, 0, 0)},
        LightCase{"HueIsKept", Color(0.2f, 0.4f, 0.8f), Color(0, 0, 0), Color(0, 0.8f / 3, 0.8f),
                  Color(0, 0, 0)},
        LightCase{"MagentaWrapsTheHue", Color(0.9f, 0.3f, 0.6f), Color(0.5f, 0.5f, 0.5f),
                  Color(0.9f, 0, 0.45f), Color(0.5f, 0, 0)},
        LightCase{"ValueAboveOne", Color(2, 1, 1), Color(1.5f, 1.5f, 1.5f), Color(2, 0, 0),
                  Color(1.5f, 0, 0)}),
    [](const testing::TestParamInfo<LightCase>& info) { return std::string(info.param.name); });

using ModelIconLifetime = ModelIconFixture;

TEST_F(ModelIconLifetime, ShownIconGivesUpItsTextureAndItsPlaceWhenDestroyed) {
    ModelIcon* a = MakeIcon();
    ModelIcon* b = MakeIcon();
    ModelIcon* c = MakeIcon();
    for (ModelIcon* icon : {a, b, c}) {
        icon->GetTexture(Vector2(32, 32));
    }
    // Held weakly, and the results of GetTexture above are dropped, so the test itself doesn't
    // keep the texture alive.
    std::weak_ptr<Engine::RgbaTexture> texture = b->CurrentTexture();
    Engine::Destroy(&b->GetGameObject());
    world.Frames(1);
    EXPECT_TRUE(texture.expired());
    ASSERT_EQ(placer->Icons().size(), 2u);
    // The slot is gone as well, so the third icon moves up to index 1 and x = 10.
    EXPECT_EQ(placer->Icons()[1].Get(), c);
    EXPECT_FLOAT_EQ(X(*c), 10);
}

// An icon gives up its slot on destruction only if it had a texture. Without one its entry stays
// in the list, pointing to nothing, and still counts as index 0.
TEST_F(ModelIconLifetime, IconThatNeverMadeATextureKeepsItsPlaceWhenDestroyed) {
    ModelIcon* a = MakeIcon();
    ModelIcon* b = MakeIcon();
    b->GetTexture(Vector2(32, 32));
    Engine::Destroy(&a->GetGameObject());
    world.Frames(1);
    ASSERT_EQ(placer->Icons().size(), 2u);
    EXPECT_EQ(placer->Icons()[0].Get(), nullptr);
    EXPECT_FLOAT_EQ(X(*b), 10);
    // The row still works around the gap.
    ModelIcon* c = MakeIcon();
    EXPECT_FLOAT_EQ(X(*c), 20);
    placer->RemoveIcon(b);
    // Only the slot of `b` closes; the empty one remains, so `c` lands at index 1 and not at 0.
    EXPECT_FLOAT_EQ(X(*c), 10);
}

TEST_F(ModelIconLifetime, NothingAnimatesBeforeTheIconStarted) {
    ModelIcon* icon = ModelIcon::Create("models/RubberDuck.json");
    ASSERT_FALSE(icon->HasStarted());
    // Called before the icon's start, this is ignored and not queued: the duration keeps its
    // default of 1, and the icon is still at rest once it has started.
    icon->SetActiveAnim(true, 3);
    Engine::ModelAnimator& animator = AnimatorOf(*icon);
    EXPECT_FLOAT_EQ(animator.GetFloat("Duration"), 1);
    world.Frames(3);
    EXPECT_TRUE(icon->HasStarted());
    EXPECT_FALSE(animator.GetBool("Play"));
    EXPECT_EQ(animator.Instance()->GetAnimator().CurrentStateName(), "Rest");
}

// With no model there is nothing to animate or draw, so the calls must pass quietly and the hash
// stays 0.
TEST_F(ModelIconLifetime, FactoryWithAMissingModelStillGivesAnIcon) {
    ModelIcon* icon = MakeIcon("models/NoSuchModel.json");
    ASSERT_NE(icon, nullptr);
    auto texture = icon->GetTexture(Vector2(16, 16));
    icon->SetActiveAnim(true, 1);
    world.Frames(3);
    icon->SetActiveAnim(false, 0);
    EXPECT_EQ(texture->contentHash, 0u);
}

}  // namespace
}  // namespace Gigglewick::Testing
