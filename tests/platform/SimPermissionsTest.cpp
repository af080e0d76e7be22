/*
 * Checks how a simulated microphone permission request gets its answer: from values set on a
 * SimDevice, or from a tap on a prompt in the running world's persistent scene. A test makes a
 * request with callbacks, steps frames through TestWorld and then looks at what the callbacks
 * recorded. The last test feeds the keys bad values and checks the error text and the state left
 * behind.
 */
#include "platform/sim/SimPermissions.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "platform/sim/SimDevice.h"
#include "tests/support/TestWorld.h"

namespace Platform::Sim {
namespace {

constexpr const char* kMic = IPermissions::Microphone;

// Searches afresh on each call, so null means that no such root stands in the scene at this
// moment.
Engine::GameObject* Prompt(Engine::Testing::TestWorld& world) {
    return world.runtime().PersistentScene().FindRoot("PermissionPrompt");
}

TEST(SimPermissionsTest, ARequestIsAnsweredAsTheDeviceKeysSay) {
    struct Case {
        const char* mic;
        const char* answer;
        bool prompts;
        const char* outcome;  // "granted", "denied" or "" (still waiting after 2 s)
        bool grantedAfter;
    };
    for (const Case& c :
         {Case{"grant", "wait", false, "granted", true},
          Case{"deny", "grant", false, "denied", false},
          Case{"ask", "grant", true, "granted", true}, Case{"ask", "deny", true, "denied", false},
          Case{"ask", "wait", true, "", false}}) {
        SCOPED_TRACE(std::string(c.mic) + " / " + c.answer);
        Engine::Testing::TestWorld world;
        SimDevice device("/tmp");
        SimPermissions permissions(&device);
        std::string error;
        ASSERT_TRUE(device.Apply("mic", c.mic, error)) << error;
        ASSERT_TRUE(device.Apply("mic.answer", c.answer, error)) << error;
        std::string outcome;
        // Both callbacks append to one string, so an answer given twice, or both ways, shows up as
        // text like "granteddenied" and fails the comparison.
        permissions.RequestUserPermission(
            kMic, [&] { outcome += "granted"; }, [&] { outcome += "denied"; });
        EXPECT_EQ(outcome, "") << "never inside the call";
        // Two frames are enough for the prompt to appear but not for its answer: in the ask /
        // grant case it must still stand here.
        world.Frames(2);
        EXPECT_EQ(Prompt(world) != nullptr, c.prompts);
        world.Seconds(2);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(permissions.HasUserAuthorizedPermission(kMic), c.grantedAfter);
        // An empty outcome means the prompt is still waiting, so only answered prompts must be
        // gone, with one more frame allowed for it.
        if (c.prompts && *c.outcome) {
            world.Frames(1);
            EXPECT_EQ(Prompt(world), nullptr);
        }
    }
}

TEST(SimPermissionsTest, TheUsersTapAnswersEveryRequestThePromptStandsFor) {
    Engine::Testing::TestWorld world;
    // Without a device no key can answer for the user, so the prompt stays until its button is
    // raised below.
    SimPermissions permissions(nullptr);
    int granted = 0;
    permissions.RequestUserPermission(
        kMic, [&] { ++granted; }, nullptr);
    world.Frames(1);
    permissions.RequestUserPermission(
        kMic, [&] { ++granted; }, nullptr);
    world.Frames(1);
    Engine::GameObject* prompt = Prompt(world);
    ASSERT_NE(prompt, nullptr);
    ASSERT_EQ(world.runtime().PersistentScene().Roots().size(), 1u) << "one prompt for both";
    prompt->Find("Dialog/PermissionAllowButton")->GetComponent<Engine::Button>()->onClick.Raise();
    // No frame is stepped after the tap, so both callbacks must have run by the time Raise
    // returns.
    EXPECT_EQ(granted, 2);
    EXPECT_TRUE(permissions.HasUserAuthorizedPermission(kMic));
    // The grant belongs to one permission: allowing the microphone must not allow the camera.
    EXPECT_FALSE(permissions.HasUserAuthorizedPermission("android.permission.CAMERA"));
}

TEST(SimPermissionsTest, BadValuesOfTheKeysFailWithWhatTheyTake) {
    SimDevice device("/tmp");
    SimPermissions permissions(&device);
    std::string error;
    EXPECT_FALSE(device.Apply("mic", "maybe", error));
    EXPECT_EQ(error, "mic takes grant, deny or ask, not \"maybe\"");
    EXPECT_FALSE(device.Apply("mic.answer", "later", error));
    EXPECT_EQ(error, "mic.answer takes grant, deny or wait, not \"later\"");
    // A rejected value must have no partial effect, so the state still reads Ask after both failed
    // calls.
    EXPECT_EQ(permissions.Microphone(), SimPermissions::State::Ask);
}

}  // namespace
}  // namespace Platform::Sim
