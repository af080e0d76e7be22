/*
 * Runs icon models as components inside a test world, so that game frames drive the animation, the
 * lights and the drawing into a texture. The fixture wires one icon by hand and reads the camera's
 * links to model and lights from JSON. The tests then set parameters or colours, step the world
 * and look at pixels, content hashes or animator state. The last test builds its own worlds and
 * compares pooled drawing with unpooled drawing, byte for byte.
 */
#include <gtest/gtest.h>

#include "engine/core/Content.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render3d/IconFrameBatch.h"
#include "engine/render3d/ModelAnimator.h"
#include "engine/render3d/ModelCamera.h"
#include "engine/render3d/ModelLight.h"
#include "engine/render3d/ModelRig.h"
#include "engine/render3d/StateBehaviourRegistry.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

class StretchState : public StateBehaviour {
public:
    void OnStateEnter(Animator& a, const AnimatorStateInfo& s) override {
        a.SetSpeed(s.length / (a.GetFloat("Duration") * 0.9f));
    }
    void OnStateExit(Animator& a, const AnimatorStateInfo&) override {
        // With Play still set, the rest state would go straight back into the sound animation.
        a.SetBool("Play", false);
        // Speed belongs to the whole animator, so the idle loop would otherwise run at the
        // stretched rate.
        a.SetSpeed(1);
    }
};

// An icon built by hand: the model with its controller, a camera and two lights.
class ModelComponents : public testing::Test {
protected:
    void SetUp() override {
        Content::SetRoots({GW_CONTENT_SOURCE_DIR});
        StateBehaviourRegistry::Register("ModelBehaviour",
                                         [] { return std::make_unique<StretchState>(); });
        root = GameObject::Create("Icon");
        GameObject* modelObject = GameObject::Create("Model", root);
        animator = modelObject->AddComponent<ModelAnimator>();
        ASSERT_TRUE(animator->Load("models/RubberDuck.json"));
        camera = GameObject::Create("Camera", root)->AddComponent<ModelCamera>();
        top = GameObject::Create("TopLight", root)->AddComponent<ModelLight>();
        bottom = GameObject::Create("BottomLight", root)->AddComponent<ModelLight>();
        // The values are object names looked up from the root, so all four children must exist
        // before this is read.
        nlohmann::json fields = {
            {"model", "Model"}, {"topLight", "TopLight"}, {"bottomLight", "BottomLight"}};
        ReadFields(*camera, fields);
        texture = std::make_shared<RgbaTexture>();
        texture->Resize(48, 48);
        camera->SetTargetTexture(texture);
    }
    void TearDown() override { StateBehaviourRegistry::Unregister("ModelBehaviour"); }

    // Fills authored fields the way templates do, paths relative to the icon's root.
    void ReadFields(Component& component, const nlohmann::json& fields) {
        CodecContext context;
        context.resolveObject = [this](const std::string& path) { return root->Find(path); };
        FieldVisitor reader = FieldVisitor::Reader(fields, context, true);
        component.Reflect(reader);
        // References are completed after the fields are read; checking errors last covers both
        // steps.
        for (auto& fixup : context.fixups) {
            fixup();
        }
        ASSERT_TRUE(context.errors.empty()) << context.errors.front();
    }

    // Declared first, so it is destroyed after the other members. The raw pointers below are not
    // deleted by the fixture.
    Testing::TestWorld world;
    GameObject* root = nullptr;
    ModelAnimator* animator = nullptr;
    ModelCamera* camera = nullptr;
    ModelLight* top = nullptr;
    ModelLight* bottom = nullptr;
    std::shared_ptr<RgbaTexture> texture;
};

// Counts only fully opaque pixels, leaving out the partly covered ones along the outline.
int Covered(const RgbaTexture& t) {
    int n = 0;
    for (int y = 0; y < t.height; ++y) {
        for (int x = 0; x < t.width; ++x) {
            n += t.Alpha(x, y) == 255;
        }
    }
    return n;
}

TEST_F(ModelComponents, CameraDrawsItsModelEveryFrameWhileActive) {
    world.Frames(1);
    EXPECT_GT(Covered(*texture), 200);
    uint64_t first = texture->contentHash;
    world.Frames(10);  // the idle loop moves the duck
    EXPECT_NE(texture->contentHash, first);

    // Only the camera's object is switched off; the model stays active, so an unchanged hash shows
    // that drawing stopped.
    camera->GetGameObject().SetActive(false);
    uint64_t hidden = texture->contentHash;
    world.Frames(10);
    EXPECT_EQ(texture->contentHash, hidden);
}

TEST_F(ModelComponents, LightColoursComeFromTheLightComponents) {
    world.Frames(1);
    // A copy, because the next render writes into the same texture.
    std::vector<uint8_t> white = texture->pixels;
    top->color = Color{1, 0, 0};
    bottom->color = Color{1, 0, 0};
    animator->SetSpeed(0);  // hold the pose: only the light changes
    ASSERT_TRUE(camera->Render());
    std::vector<uint8_t> red = texture->pixels;
    long greenWhite = 0, greenRed = 0;
    // Starts at byte 1 and steps by 4 to add up the green channel of the RGBA pixels.
    for (size_t i = 1; i < white.size(); i += 4) {
        greenWhite += white[i];
        greenRed += red[i];
    }
    EXPECT_LT(greenRed, greenWhite);
}

TEST_F(ModelComponents, AnimatorRunsOnGameTimeAndItsBehaviours) {
    world.Frames(1);
    animator->SetFloat("Duration", 2);
    animator->SetBool("Play", true);
    world.Frames(1);
    EXPECT_EQ(animator->Instance()->GetAnimator().CurrentStateName(), "Play");
    EXPECT_NEAR(animator->Speed(), 1 / 1.8f, 1e-5f);
    // The stretched clip needs 1.8 s, so 1.9 s takes it past its end and back to rest.
    world.Seconds(1.9);
    EXPECT_EQ(animator->Instance()->GetAnimator().CurrentStateName(), "Rest");
    EXPECT_FALSE(animator->GetBool("Play"));
}

TEST_F(ModelComponents, RigWiresCameraModelAndLights) {
    ModelRig rig = ModelRig::Create("models/Bomb.json", root, "BombIcon");
    ASSERT_TRUE(rig.animator->Instance());
    auto target = std::make_shared<RgbaTexture>();
    target->Resize(32, 32);
    rig.camera->SetTargetTexture(target);
    rig.topLight->color = Color{0, 1, 0};
    world.Frames(1);
    EXPECT_GT(Covered(*target), 50);
    EXPECT_EQ(rig.animator->Instance()->topLight.color, (Color{0, 1, 0}));
    // The fixture's icon has a "Camera" too; the lookup from the rig's own root must find the
    // rig's.
    EXPECT_EQ(rig.root->Find("Camera"), &rig.camera->GetGameObject());
}

TEST_F(ModelComponents, MissingModelLeavesAQuietController) {
    ModelAnimator* empty = GameObject::Create("Empty", root)->AddComponent<ModelAnimator>();
    EXPECT_FALSE(empty->Load("models/NoSuchModel.json"));
    // With no model there are no parameters, so the write has to be ignored and read back as
    // false.
    empty->SetBool("Play", true);
    EXPECT_FALSE(empty->GetBool("Play"));
    EXPECT_EQ(empty->Instance(), nullptr);
    world.Frames(2);
    EXPECT_TRUE(world.Logged("NoSuchModel.json"));
}

}  // namespace

// Cameras in a runtime with a frame batch draw through the pool in the render phase; the
// pictures are those each camera draws alone.
TEST(IconFrameBatch, PoolDrawsTheSameBytesAsEachCameraAlone) {
    const char* models[] = {"models/Cow.json", "models/Bell.json", "models/Drum.json",
                            "models/Ghost.json", "models/RubberDuck.json"};
    auto draw = [&](IconRenderPool* pool) {
        Testing::TestWorld world;
        Content::SetRoots({GW_CONTENT_SOURCE_DIR});
        // Declared after the world, so the batch is gone before the runtime it was given.
        std::unique_ptr<IconFrameBatch> batch;
        if (pool) {
            batch = std::make_unique<IconFrameBatch>(world.runtime(), *pool);
        }
        std::vector<std::shared_ptr<RgbaTexture>> textures;
        for (const char* key : models) {
            ModelRig rig = ModelRig::Create(key);
            textures.push_back(std::make_shared<RgbaTexture>());
            textures.back()->Resize(72, 72);
            rig.camera->SetTargetTexture(textures.back());
        }
        // Both runs step the same number of frames, so the animations reach the same pose.
        world.Frames(7);
        std::vector<std::vector<uint8_t>> pictures;
        for (const auto& t : textures) {
            // Without this, two sets of undrawn textures would compare equal and the test would
            // pass.
            EXPECT_NE(t->contentHash, 0u);
            pictures.push_back(t->pixels);
        }
        return pictures;
    };
    IconRenderPool pool(3);
    EXPECT_EQ(draw(&pool), draw(nullptr));
}
