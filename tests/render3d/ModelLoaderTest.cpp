/*
 * Feeds JSON text to the model parser and checks both outcomes: a filled model whose parts,
 * meshes, states and transitions refer to one another by index, or no model and an error that
 * names the fault. Good input is checked field by field, known faults run through a table, and
 * random edits of a small model probe cases the table does not list. Models that survive the edits
 * are also animated and drawn. The last tests write small files under a temporary folder and check
 * how a library picks one from its ordered roots, shares it and refuses keys that lead outside.
 */
#include "engine/render3d/ModelLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "LogCapture.h"
#include "engine/render3d/IconRenderer.h"
#include "engine/render3d/ModelLibrary.h"

using namespace Engine;

namespace {

// The nested parts come out as one flat list with the parent before its children: body is 0, head
// 1 and hat 2. Tracks and transitions are checked the same way, by the index their names resolved
// to.
TEST(ModelLoader, ReadsPartTreeTransformsColoursAndAnimation) {
    auto model = ModelLoader::Parse(R"({
        "name": "Thing",
        "camera": {"position": [1, 2, 3], "target": [0, 1, 0], "fov": 40},
        "parts": [{"name": "body", "primitive": "group", "position": [0, 1, 0], "children": [
            {"name": "head", "primitive": "sphere", "params": {"radius": 0.3}, "scale": 2,
             "rotation": [0, 90, 0], "color": "#FF8000"},
            {"name": "hat", "primitive": "cone", "color": [0, 0.5, 1]}]}],
        "parameters": [{"name": "Play", "type": "bool"}, {"name": "Duration", "type": "float", "default": 2}],
        "states": [{"name": "Rest", "clip": {"length": 2, "tracks": [
                      {"part": "head", "rotation": [[0, 0, 0, 0], [2, 0, 10, 0]]}]}},
                   {"name": "Play", "behaviours": ["X"], "clip": {"length": 1, "loop": false}}],
        "defaultState": "Rest",
        "transitions": [{"from": "Rest", "to": "Play", "conditions": [{"parameter": "Play"}]}]
    })",
                                    "thing.json");
    ASSERT_TRUE(model);
    EXPECT_EQ(model->name, "Thing");
    ASSERT_EQ(model->parts.size(), 3u);
    // A group draws nothing itself and carries the mesh index -1, so code must test for that
    // before indexing meshes.
    EXPECT_EQ(model->parts[0].mesh, -1);
    EXPECT_EQ(model->parts[1].parent, 0);
    EXPECT_EQ(model->parts[2].parent, 0);
    EXPECT_EQ(model->parts[1].scale, Vector3(2, 2, 2));
    // The middle byte of #FF8000 is 0x80, or 128, and a byte maps to 0..1 by dividing by 255,
    // giving about 0.502.
    EXPECT_NEAR(model->parts[1].color.g, 128 / 255.0f, 1e-6f);
    // Round parts come in coarser levels of detail for small icons.
    const ModelPart& head = model->parts[1];
    EXPECT_EQ(head.mesh, head.lods[0]);
    EXPECT_LT(model->meshes[head.lods[2]].TriangleCount(),
              model->meshes[head.lods[0]].TriangleCount());
    EXPECT_NEAR(head.radius, 0.3f, 1e-5f);
    EXPECT_EQ(model->camera.fovY, 40);
    const AnimatorController& a = model->animation;
    ASSERT_EQ(a.states.size(), 2u);
    // Rest leaves out "loop" and still loops, so looping is the default and Play has to turn it
    // off.
    EXPECT_TRUE(a.states[0].clip.loop);
    EXPECT_FALSE(a.states[1].clip.loop);
    EXPECT_EQ(a.states[1].behaviours, std::vector<std::string>{"X"});
    EXPECT_EQ(a.states[0].clip.tracks[0].partIndex, 1);
    EXPECT_EQ(a.parameters[1].defaultValue, 2);
    EXPECT_EQ(a.transitions[0].to, 1);
}

// One row of the fault table: label becomes part of the test's name, json goes to the parser and
// message is searched for in the error text. Labels must differ from row to row and be usable in a
// GoogleTest name, so no spaces.
struct BadModel {
    const char* label;
    const char* json;
    const char* message;  // part of the error that says what and where
};

class BadModels : public testing::TestWithParam<BadModel> {};

TEST_P(BadModels, GiveAClearErrorAndNoModel) {
    LogCapture log;
    std::string error;
    auto model = ModelLoader::Parse(GetParam().json, "bad.json", &error);
    EXPECT_FALSE(model);
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// Wraps part objects into a whole model by joining adjacent string literals, so the argument has
// to be a literal and not a variable. Commas inside a raw string do not split the macro argument,
// which lets DuplicateName pass two parts at once.
#define PART(x) R"({"parts": [)" x "]}"

// Where a row expects a path, indices count from 0: the torus inside the first group is reported
// under parts[0].children[0].params.arc. To cover another fault, add a row with a fresh label.
INSTANTIATE_TEST_SUITE_P(
    All, BadModels,
    testing::Values(
        BadModel{"NotJson", "{\"parts\": [", "not valid JSON"},
        BadModel{"NoParts", "{}", "non-empty \"parts\""},
        BadModel{"UnknownPrimitive", PART(R"({"name": "a", "primitive": "cube"})"),
                 "parts[0].primitive: unknown primitive 'cube'"},
        BadModel{"NegativeRadius",
                 PART(R"({"name": "a", "primitive": "sphere", "params": {"radius": -1}})"),
                 "parts[0].params.radius: must be greater than 0"},
        BadModel{"RadiusNotANumber",
                 PART(R"({"name": "a", "primitive": "sphere", "params": {"radius": "big"}})"),
                 "parts[0].params.radius: expected a number"},
        BadModel{"FractionalSegments",
                 PART(R"({"name": "a", "primitive": "cylinder", "params": {"segments": 7.5}})"),
                 "segments: must be a whole number"},
        BadModel{"TypoInParams",
                 PART(R"({"name": "a", "primitive": "box", "params": {"sise": [1, 1, 1]}})"),
                 "unknown field 'sise'"},
        BadModel{"ShortVector", PART(R"({"name": "a", "primitive": "box", "position": [1, 2]})"),
                 "parts[0].position: expected [x, y, z]"},
        BadModel{"BadColour", PART(R"({"name": "a", "primitive": "box", "color": "#12345"})"),
                 "parts[0].color: expected a colour"},
        BadModel{"NestedFault", PART(R"({"name": "a", "primitive": "group", "children": [
                          {"name": "b", "primitive": "torus", "params": {"arc": 400}}]})"),
                 "parts[0].children[0].params.arc"},
        BadModel{"DuplicateName",
                 PART(R"({"name": "a", "primitive": "box"}, {"name": "a", "primitive": "box"})"),
                 "part name 'a' is used twice"},
        BadModel{"TrackForMissingPart",
                 R"({"parts": [{"name": "a", "primitive": "box"}], "states": [{"name": "S",
                     "clip": {"tracks": [{"part": "b", "scale": [[0, 1, 1, 1]]}]}}]})",
                 "no part named 'b'"},
        BadModel{"KeysOutOfOrder",
                 R"({"parts": [{"name": "a", "primitive": "box"}], "states": [{"name": "S",
                     "clip": {"length": 1, "tracks": [{"part": "a",
                     "scale": [[0.5, 1, 1, 1], [0.2, 1, 1, 1]]}]}}]})",
                 "key times must not decrease"},
        BadModel{"TransitionToNowhere",
                 R"({"parts": [{"name": "a", "primitive": "box"}], "states": [{"name": "S"}],
                     "transitions": [{"from": "S", "to": "T", "exitTime": 1}]})",
                 "no state named 'T'"},
        BadModel{"ConditionOnUnknownParameter",
                 R"({"parts": [{"name": "a", "primitive": "box"}], "states": [{"name": "S"}],
                     "transitions": [{"from": "S", "to": "S", "conditions": [{"parameter": "Go"}]}]})",
                 "no parameter named 'Go'"},
        BadModel{"WrongTypeDeepInside",
                 R"({"parts": [{"name": "a", "primitive": "box"}], "states": [{"name": 5}]})",
                 "needs a \"name\""}),
    [](const testing::TestParamInfo<BadModel>& info) { return info.param.label; });

TEST(ModelLoader, DeepNestingIsRefused) {
    LogCapture log;
    std::string json = R"({"parts": [)";
    for (int i = 0; i < 200; ++i) {
        json += R"({"name": "p)" + std::to_string(i) + R"(", "primitive": "group", "children": [)";
    }
    // Each pass closes one children list and its part, and the "]}" after the loop closes the
    // parts list and the model. The text is therefore well-formed and its names p0 to p199 differ,
    // so depth is what gets it refused.
    for (int i = 0; i < 200; ++i) {
        json += "]}";
    }
    json += "]}";
    std::string error;
    EXPECT_FALSE(ModelLoader::Parse(json, "deep.json", &error));
    EXPECT_NE(error.find("nested more than"), std::string::npos) << error;
}

// Damaged files: every mutation of a small model either loads into a consistent model or is
// refused with exactly one error line; none crashes (the sanitizer build checks the memory).
TEST(ModelLoader, MutatedModelsNeverCrash) {
    const std::string good = R"({"name": "M", "camera": {"position": [0, 1, 5], "fov": 30},
        "parts": [{"name": "a", "primitive": "group", "children": [
            {"name": "b", "primitive": "sphere", "params": {"radius": 0.5, "segments": 8},
             "position": [0, 1, 0], "scale": [1, 2, 1], "color": "#FF0000"},
            {"name": "c", "primitive": "torus", "params": {"arc": 180}, "rotation": [90, 0, 0]}]}],
        "parameters": [{"name": "Play", "type": "bool"}, {"name": "Duration", "type": "float"}],
        "states": [{"name": "Rest", "clip": {"length": 1, "tracks": [
                       {"part": "b", "scale": [[0, 1, 1, 1], [1, 2, 2, 2]]}]}},
                   {"name": "Play", "behaviours": ["X"], "clip": {"length": 0.5, "loop": false}}],
        "transitions": [{"from": "Rest", "to": "Play", "conditions": [{"parameter": "Play"}]},
                        {"from": "*", "to": "Rest", "exitTime": 1, "duration": 0.1}]})";
    // If the unedited text stopped parsing, the loop below would mostly exercise refusals, so that
    // is ruled out first.
    ASSERT_TRUE(ModelLoader::Parse(good, "good.json"));
    LogCapture log;
    // The fixed seed makes the run repeatable: mt19937 gives the same numbers everywhere, so a
    // failing text turns up again at the same pass.
    std::mt19937 random(1234);
    const std::string alphabet = "{}[]\",:-.0123456789eE truefalsnul#";
    int loaded = 0;
    for (int i = 0; i < 1500; ++i) {
        std::string text = good;
        int edits = 1 + static_cast<int>(random() % 3);
        for (int e = 0; e < edits; ++e) {
            // The length is read anew for each edit because earlier ones change it. Three edits
            // can remove at most 12 characters, so the text cannot become empty and the remainder
            // is not taken by zero.
            size_t at = random() % text.size();
            switch (random() % 3) {
                case 0:
                    text.erase(at, 1 + random() % 4);
                    break;
                case 1:
                    text.insert(at, 1, alphabet[random() % alphabet.size()]);
                    break;
                default:
                    text[at] = alphabet[random() % alphabet.size()];
                    break;
            }
        }
        // The capture collects over the whole loop, so the errors of this pass are the difference
        // between the counts before and after.
        size_t errorsBefore = log.Count(LogLevel::Error);
        auto model = ModelLoader::Parse(text, "mutated.json");
        size_t errors = log.Count(LogLevel::Error) - errorsBefore;
        if (!model) {
            ASSERT_EQ(errors, 1u) << text;
            continue;
        }
        ++loaded;
        ASSERT_EQ(errors, 0u) << text;
        ASSERT_FALSE(model->parts.empty());
        for (const ModelPart& p : model->parts) {
            // The size is cast to int to keep the comparison signed: a negative index passes,
            // while against an unsigned size it would turn into a huge number and fail.
            ASSERT_LT(p.parent, static_cast<int>(model->parts.size()));
            for (int lod : p.lods) {
                ASSERT_LT(lod, static_cast<int>(model->meshes.size()));
            }
        }
        // Whatever loaded must also animate and draw.
        IconInstance icon(model);
        // Time runs both before and after Play is set, so the animator also gets the chance to act
        // on a transition before the picture is drawn.
        icon.Advance(0.3f);
        icon.GetAnimator().SetBool("Play", true);
        icon.Advance(0.3f);
        RgbaTexture tex;
        IconRenderer::Render(icon, tex, 16, 16);
    }
    EXPECT_GT(loaded, 0);  // some mutations are harmless (in a name, a number)
}

TEST(ModelLoader, MissingFileIsAnErrorNotACrash) {
    LogCapture log;
    std::string error;
    EXPECT_FALSE(ModelLoader::LoadFile("/nonexistent/Nope.json", &error));
    EXPECT_NE(error.find("Nope.json"), std::string::npos);
}

// Sets up two root folders: models/A.json exists in both, models/B.json in the second alone. Each
// file's model is named after its root, so a loaded model tells which root it came from.
class ModelLibraryTest : public testing::Test {
protected:
    void SetUp() override {
        _root = std::filesystem::temp_directory_path() /
                ("gw_models_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        Write("first/models/A.json", "first");
        Write("second/models/A.json", "second");
        Write("second/models/B.json", "second");
    }
    void TearDown() override { std::filesystem::remove_all(_root); }
    void Write(const std::string& rel, const std::string& name) {
        auto path = _root / rel;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a test loads it.
        std::ofstream(path) << R"({"name": ")" << name
                            << R"(", "parts": [{"name": "p", "primitive": "box"}]})";
    }
    std::filesystem::path _root;
};

TEST_F(ModelLibraryTest, FirstRootWithTheKeyWins) {
    ModelLibrary library({_root / "first", _root / "second"});
    auto a = library.Load("models/A.json");
    auto b = library.Load("models/B.json");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name, "first");
    EXPECT_EQ(b->name, "second");
    EXPECT_EQ(library.Load("models/A.json"), a);  // cached and shared
}

TEST_F(ModelLibraryTest, RootsComeFromTheEnvironment) {
    // The pointer from getenv may become stale once setenv runs, so the value is copied at once.
    // Afterwards old just tells an unset variable from an empty one.
    const char* old = std::getenv("GW_CONTENT_DIRS");
    std::string saved = old ? old : "";
    // Here second comes first, the reverse of the test above, so loading A must give "second".
    std::string dirs = (_root / "second").string() + ":" + (_root / "first").string();
    setenv("GW_CONTENT_DIRS", dirs.c_str(), 1);
    ModelLibrary library;
    // Restored before the first ASSERT, which could otherwise return early and leave the changed
    // variable to later tests. The library has to keep the roots it read when it was built, as the
    // loads come after this.
    if (old) {
        setenv("GW_CONTENT_DIRS", saved.c_str(), 1);
    } else {
        unsetenv("GW_CONTENT_DIRS");
    }
    ASSERT_EQ(library.Roots().size(), 2u);
    auto a = library.Load("models/A.json");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name, "second");
}

TEST_F(ModelLibraryTest, KeysLeavingTheRootAndMissingKeysAreRefused) {
    LogCapture log;
    ModelLibrary library({_root / "first"});
    // This file exists on disk, so the refusal comes from the key climbing out of the root and not
    // from a missing file.
    EXPECT_FALSE(library.Load("../second/models/B.json"));
    // Joining an absolute path to a root with std::filesystem drops the root, so such a key needs
    // a refusal of its own.
    EXPECT_FALSE(library.Load("/etc/passwd"));
    EXPECT_FALSE(library.Load("models/Missing.json"));
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

}  // namespace
