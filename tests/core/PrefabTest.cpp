/*
 * Builds game objects from JSON templates and checks the result: the object tree, field values,
 * references between objects, parenting and error texts. Each fixture test gets a fresh world and
 * reads templates from the test data folder. Recorder components carry the fields under test and
 * note lifecycle calls in a shared journal that outlives a single test, so the setup clears it
 * first. The last test needs no world and feeds the integer codec directly with numbers outside
 * the int range and with its lowest value.
 */
#include <gtest/gtest.h>

#include "engine/core/Content.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "tests/core/Recorder.h"
#include "tests/support/TestWorld.h"

namespace Engine::Testing {
namespace {

class PrefabTest : public ::testing::Test {
protected:
    void SetUp() override {
        Content::SetRoots({GW_TEST_DATA_DIR});
        Recorder::Journal().clear();
    }
    TestWorld world;
};

TEST_F(PrefabTest, BuildsTreeWithFieldsReferencesAndNestedTemplates) {
    std::vector<std::string> errors;
    GameObject* root = Prefab::Instantiate("templates/Pair.json", nullptr, &errors);
    ASSERT_NE(root, nullptr);
    // The streamed text is evaluated only on failure, so front() is not called on an empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
    auto* rec = root->GetComponent<Recorder>();
    EXPECT_EQ(rec->tag, "root");
    EXPECT_FLOAT_EQ(rec->speed, 2.5f);
    EXPECT_EQ(rec->other.Get(), root->Find("Left/Deep"));
    // The two references point at each other, so resolving them while the tree is still being
    // built would miss one.
    EXPECT_EQ(root->Find("Left/Deep")->GetComponent<Recorder>()->other.Get(), root);
    ASSERT_NE(root->Find("Right"), nullptr);
    EXPECT_EQ(root->Find("Right")->GetComponent<Recorder>()->tag, "leaf");
    // Awake runs once the whole copy exists; the inactive branch waits.
    EXPECT_EQ(Recorder::Journal(), (std::vector<std::string>{"root:Awake", "root:OnEnable",
                                                             "leaf:Awake", "leaf:OnEnable"}));
}

TEST_F(PrefabTest, EveryCopyIsFresh) {
    GameObject* a = Prefab::Instantiate("templates/Leaf.json", nullptr);
    GameObject* b = Prefab::Instantiate("templates/Leaf.json", a);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(b->Parent(), a);
    a->GetComponent<Recorder>()->tag = "changed";
    EXPECT_EQ(b->GetComponent<Recorder>()->tag, "leaf");
}

TEST_F(PrefabTest, ProblemsNameFileObjectAndFieldWithoutCrashing) {
    std::vector<std::string> errors;
    GameObject* root = Prefab::Instantiate("templates/Broken.json", nullptr, &errors);
    ASSERT_NE(root, nullptr);
    auto has = [&](const std::string& text) {
        for (const auto& e : errors) {
            if (e.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(has("templates/Broken.json: Broken: unknown component type \"NoSuchThing\""));
    EXPECT_TRUE(has("Broken:Recorder: field \"speed\": expected a number, found string"));
    EXPECT_TRUE(has("Broken:Recorder: unknown field \"colour\""));
    EXPECT_TRUE(has("field \"other\": reference \"Missing/Child\" does not resolve"));
    EXPECT_TRUE(has("Broken/Kid: unknown key \"wings\""));
    // The five texts above account for the whole list, so a stray extra report fails here.
    EXPECT_EQ(errors.size(), 5u);
    EXPECT_FLOAT_EQ(root->GetComponent<Recorder>()->speed, 1.0f) << "bad value keeps default";
}

TEST_F(PrefabTest, NodesOfTheWrongKindAreReportedNotThrown) {
    std::vector<std::string> errors;
    GameObject* root = Prefab::Instantiate("templates/Odd.json", nullptr, &errors);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "GameObject");
    EXPECT_EQ(errors.size(), 5u) << "two bad names, two bad components, one bad child";
}

TEST_F(PrefabTest, MissingOrInvalidTemplatesFailCleanly) {
    std::vector<std::string> errors;
    EXPECT_EQ(Prefab::Instantiate("templates/Nope.json", nullptr, &errors), nullptr);
    EXPECT_EQ(Prefab::Instantiate("../etc/passwd", nullptr, &errors), nullptr);
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_TRUE(world.Logged("leaves the content root"));
}

TEST_F(PrefabTest, RecordsWriteInDeclaredOrder) {
    GameObject* root = Prefab::Instantiate("templates/Leaf.json", nullptr);
    // The ordered type keeps insertion order; plain nlohmann::json sorts its keys and would give
    // other, speed, tag.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    FieldVisitor writer = FieldVisitor::Writer(out);
    root->GetComponent<Recorder>()->Reflect(writer);
    EXPECT_EQ(out.dump(), R"({"tag":"leaf","speed":1.0,"other":null})");
}

TEST(FieldCodecTest, IntegersOutOfRangeAreRefusedNotWrapped) {
    for (bool strict : {true, false}) {
        for (const char* text : {"1e30", "-1e30", "4294967296", "-2147483649", "1e400"}) {
            CodecContext ctx;
            ctx.strict = strict;
            // A marker that wrapping would not produce: 4294967296 would wrap to 0 and -2147483649
            // to 2147483647.
            int value = 7;
            // Exceptions are off: 1e400 does not fit a double, so parse returns a discarded value,
            // which the codec must refuse like the rest.
            nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
            FieldCodec<int>::Read(j, value, ctx);
            EXPECT_EQ(value, 7) << text;
            EXPECT_EQ(ctx.errors.size(), 1u) << text;
        }
    }
    CodecContext ctx;
    int32_t v = 0;
    // The lowest int itself is accepted, one above the refused -2147483649.
    FieldCodec<int32_t>::Read(nlohmann::json(-2147483648LL), v, ctx);
    EXPECT_EQ(v, INT32_MIN);
    EXPECT_TRUE(ctx.errors.empty());
}

}  // namespace
}  // namespace Engine::Testing
