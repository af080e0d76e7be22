/*
 * Checks the row in which the placer lines up icons: an icon joins it when it starts or when
 * AddIcon is called, and its x is its index times the spacing. Removal shifts the later icons at
 * once, without a frame being stepped.
 */
#include <gtest/gtest.h>

#include "engine/core/FieldVisitor.h"
#include "engine/render3d/ModelRig.h"
#include "tests/model_icons/ModelIconFixture.h"

namespace Gigglewick::Testing {
namespace {

using ModelIconPlacer = ModelIconFixture;

TEST_F(ModelIconPlacer, LinesIconsUpAndClosesTheRowOnRemoval) {
    ModelIcon* a = MakeIcon();
    ModelIcon* b = MakeIcon();
    ModelIcon* c = MakeIcon();
    EXPECT_FLOAT_EQ(X(*a), 0);
    EXPECT_FLOAT_EQ(X(*b), 10);
    EXPECT_FLOAT_EQ(X(*c), 20);
    for (ModelIcon* icon : {a, b, c}) {
        EXPECT_EQ(icon->GetGameObject().Parent(), &placer->GetGameObject());
    }

    // The third icon drops from index 2 to index 1, so its x goes from 20 to 10.
    placer->RemoveIcon(b);
    EXPECT_FLOAT_EQ(X(*a), 0);
    EXPECT_FLOAT_EQ(X(*c), 10);
    ASSERT_EQ(placer->Icons().size(), 2u);

    // Removing what is not registered changes nothing.
    placer->RemoveIcon(b);
    placer->RemoveIcon(nullptr);
    EXPECT_FLOAT_EQ(X(*c), 10);
}

TEST_F(ModelIconPlacer, RegisteringTwiceIsHarmless) {
    ModelIcon* a = MakeIcon();
    // A user that registers the icon itself before the icon's own start, as the cactus does.
    ModelIcon* b = ModelIcon::Create("models/RubberDuck.json");
    placer->AddIcon(b);
    placer->AddIcon(b);
    // The icon's own start registers it a third time, and it must still hold a single slot.
    world.Frames(1);
    ASSERT_TRUE(b->HasStarted());
    ASSERT_EQ(placer->Icons().size(), 2u);
    EXPECT_FLOAT_EQ(X(*a), 0);
    EXPECT_FLOAT_EQ(X(*b), 10);
    ModelIcon* c = MakeIcon();
    EXPECT_FLOAT_EQ(X(*c), 20);
}

TEST_F(ModelIconPlacer, IconMadeUnderAnotherObjectMovesIntoTheRow) {
    Engine::GameObject* screen = Engine::GameObject::Create("Screen");
    Engine::ModelRig rig = Engine::ModelRig::Create("models/RubberDuck.json", screen);
    ModelIcon* icon = rig.root->AddComponent<ModelIcon>();
    // The icon starts in this frame, and that is when it leaves "Screen" for the placer.
    world.Frames(1);
    EXPECT_EQ(icon->GetGameObject().Parent(), &placer->GetGameObject());
    EXPECT_FLOAT_EQ(X(*icon), 0);
}

TEST_F(ModelIconPlacer, AuthoredSpacing) {
    nlohmann::json fields = {{"spacing", 25}};
    Engine::CodecContext context;
    Engine::FieldVisitor reader = Engine::FieldVisitor::Reader(fields, context, true);
    // Read through the same reflection as authored fields, and before any icon exists, so both
    // positions use it: 0 * 25 and 1 * 25.
    placer->Reflect(reader);
    ModelIcon* a = MakeIcon();
    ModelIcon* b = MakeIcon();
    EXPECT_FLOAT_EQ(X(*a), 0);
    EXPECT_FLOAT_EQ(X(*b), 25);
}

}  // namespace
}  // namespace Gigglewick::Testing
