/*
 * Tests the small tools of the core library: the Singleton base class, the coloured log markup,
 * the screen and float helpers, and the components that act at start-up. The probe classes at the
 * top give Singleton one type without a template and one with it. Tests that need game objects use
 * the AppCoreTest fixture and its world, while the pure functions are checked with tables of
 * inputs and expected results. Several start-up effects appear only after a frame has run, so
 * those tests compare the state before and after Frames(1).
 */
#include <gtest/gtest.h>

#include "core/DataService.h"
#include "core/DebugLogger.h"
#include "core/DontDestroyObject.h"
#include "core/FloatExtensions.h"
#include "core/Helper.h"
#include "core/ManagersCreator.h"
#include "core/ProjectInitialization.h"
#include "core/ServiceLocator.h"
#include "core/Singleton.h"
#include "core/Utility.h"
#include "engine/core/Content.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/app_core/AppCoreFixture.h"

namespace SingletonProbe {

// Lives in a named namespace because that name is part of what is tested: the full name must come
// out as "SingletonProbe.Manager".
class Manager : public Velvik::Core::Tools::Singleton<Manager> {
    GW_COMPONENT(Manager, Velvik::Core::Tools::Singleton<Manager>)
};

class FromTemplate : public Velvik::Core::Tools::Singleton<FromTemplate> {
    GW_COMPONENT(FromTemplate, Velvik::Core::Tools::Singleton<FromTemplate>)
public:
    // Names the template from which Instance builds the object when none exists. Manager has no
    // such member and gets a plain object.
    static constexpr Velvik::Core::Tools::PrefabAttribute Prefab{"ProbePrefab"};
};

GW_REGISTER_COMPONENT(Manager)
GW_REGISTER_COMPONENT(FromTemplate)

}  // namespace SingletonProbe

namespace Velvik::Core::Tools {
namespace {

using SingletonProbe::Manager;

class SingletonTest : public Testing::AppCoreTest {};

TEST_F(SingletonTest, ReturnsTheOneActiveInstance) {
    // Asking IsAwake does not create an instance; Instance does.
    EXPECT_FALSE(Manager::IsAwake());
    auto* existing = Engine::GameObject::Create("Anything")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), existing);
    EXPECT_TRUE(Manager::IsAwake());
    EXPECT_EQ(Manager::Instance(), existing);
}

TEST_F(SingletonTest, FindsOrCreatesTheObjectNamedAfterTheClass) {
    EXPECT_EQ(Manager::FullName(), "SingletonProbe.Manager");
    // Three cases follow in turn: an object with the exact name, one with "(Clone)" after it, and
    // none at all. Each object is destroyed before the next case, otherwise the instance already
    // found would be returned again.
    Engine::GameObject* named = Engine::GameObject::Create("SingletonProbe.Manager");
    Manager* made = Manager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(&made->GetGameObject(), named) << "the component is added to the named object";
    Engine::DestroyImmediate(named);
    EXPECT_FALSE(Manager::IsAwake());

    Engine::GameObject* clone = Engine::GameObject::Create("SingletonProbe.Manager(Clone)");
    EXPECT_EQ(&Manager::Instance()->GetGameObject(), clone);
    Engine::DestroyImmediate(clone);

    Manager* fresh = Manager::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetGameObject().Name(), "SingletonProbe.Manager");
    EXPECT_EQ(fresh->GetGameObject().Parent(), nullptr);
}

TEST_F(SingletonTest, TwoActiveInstancesAreAnErrorOnce) {
    auto* a = Engine::GameObject::Create("A")->AddComponent<Manager>();
    Engine::GameObject::Create("B")->AddComponent<Manager>();
    auto* inactive = Engine::GameObject::Create("C");
    inactive->AddComponent<Manager>();
    // Three components exist but the message below counts 2, because the inactive one is left out.
    inactive->SetActive(false);
    // The first call logs the error and returns null; the second returns the cached instance
    // without logging again, so the count stays at one.
    EXPECT_EQ(Manager::Instance(), nullptr) << "the asking operation is abandoned";
    EXPECT_EQ(world().CountLogged("Too many (2) prefab singletons of type: Manager"), 1);
    EXPECT_EQ(Manager::Instance(), a) << "the found one stays cached";
    EXPECT_EQ(world().CountLogged("Too many ("), 1);
}

TEST_F(SingletonTest, TemplateFromTheBuiltInResources) {
    auto roots = Engine::Content::Roots();
    // Puts the test data ahead of the existing roots, which stay in the list.
    roots.insert(roots.begin(), GW_APP_CORE_TEST_DATA);
    Engine::Content::SetRoots(roots);
    auto* instance = SingletonProbe::FromTemplate::Instance();
    ASSERT_NE(instance, nullptr);
    // This name is neither the class's full name nor "ProbePrefab", so together with the child
    // "Inside" it shows that the object came from the template and not from the plain fallback.
    EXPECT_EQ(instance->GetGameObject().Name(), "ProbeFromTemplate");
    EXPECT_NE(instance->GetGameObject().Find("Inside"), nullptr);
}

TEST_F(SingletonTest, ActivationEventsActivateAndSetParent) {
    std::vector<std::string> seen;
    // The two events differ only in the case of their first letter: onActivated also passes the
    // type, OnActivated passes just the flag.
    auto typed = Manager::onActivated.Add([&](bool on, std::type_index type) {
        seen.push_back(std::string(on ? "on " : "off ") + (type == typeid(Manager) ? "M" : "?"));
    });
    auto plain = Manager::OnActivated.Add([&](bool on) { seen.push_back(on ? "On" : "Off"); });
    Manager* m = Manager::Instance();
    m->GetGameObject().SetActive(false);
    Engine::GameObject* parent = Engine::GameObject::Create("Parent");
    parent->GetTransform().SetPosition({5, 0, 0});
    m->GetGameObject().GetTransform().SetPosition({1, 2, 0});
    // Activate switches the object on and moves it under the parent. With the parent at x = 5 and
    // the world position kept at x = 1, the local x becomes 1 - 5 = -4, which the SetParent check
    // below relies on.
    EXPECT_EQ(Manager::Activate(parent), m);
    EXPECT_EQ(m->GetGameObject().Parent(), parent);
    EXPECT_EQ(m->GetGameObject().GetTransform().Position(), Engine::Vector3(1, 2, 0))
        << "Activate keeps the world position";
    // Three changes give three pairs: creation by Instance, SetActive(false), then Activate. In
    // each pair the typed event comes first.
    EXPECT_EQ(seen, (std::vector<std::string>{"on M", "On", "off M", "Off", "on M", "On"}));

    // No object called "Windows" was made by the test, so SetParent has to create it.
    m->SetParent("Windows");
    Engine::GameObject* windows = world().runtime().FindObject("Windows");
    ASSERT_NE(windows, nullptr);
    EXPECT_EQ(m->GetGameObject().Parent(), windows);
    EXPECT_EQ(m->GetGameObject().GetTransform().LocalPosition(), Engine::Vector3(-4, 2, 0))
        << "SetParent keeps the local placement";
    // Both handlers hold a reference to the local list and the events are static, so they must be
    // removed before the test ends; removing them here also keeps the destruction below out of the
    // list.
    Manager::onActivated.Remove(typed);
    Manager::OnActivated.Remove(plain);

    m->CloseWindowAndDestroy();
    world().Frames(1);
    EXPECT_FALSE(Manager::IsAwake());
}

TEST(DebugLoggerTest, ColourTextRoundsAndClamps) {
    struct Case {
        Engine::Color color;
        const char* hex;
    };
    // Each channel is clamped to 0..1, multiplied by 255 and rounded. 0.002 gives 0.51 and so 01,
    // 0.0019 gives 0.48 and so 00, and 0.998 gives 254.49 and so FE. Not-a-number becomes 00.
    const Case cases[] = {
        {{1, 0, 0, 1}, "FF0000"},
        {{0.5f, 0.5f, 0.5f, 0}, "808080"},  // 127.5 rounds up; alpha is left out
        {{-1, 2, 0.2f, 1}, "00FF33"},
        {{0.002f, 0.998f, std::nanf(""), 1}, "01FE00"},
        {{0.0019f, 0.0021f, 1.0f / 255, 1}, "000101"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utilities::DebugLogger::Colored("hi", c.color),
                  std::string("<color=#") + c.hex + ">hi</color>");
    }
}

TEST(DebugLoggerTest, WritesTheMarkupToTheLog) {
    Engine::Testing::TestWorld world;
    Utilities::DebugLogger::Log("Ads ready", Engine::Color{0, 1, 0, 1});
    Utilities::DebugLogger::Log("plain");
    EXPECT_TRUE(world.Logged("<color=#00FF00>Ads ready</color>"));
    EXPECT_TRUE(world.Logged("plain"));
}

TEST(UtilityTest, ScreenSizeAndOnScreenFromCorners) {
    using C = Utility::Corners;
    // The edges count as on screen, so a rectangle that only touches a corner is visible, while
    // one half a unit outside is not. The rectangle from -100,-100 to 900,2000 covers the screen
    // with all its corners outside, so testing corners alone would miss it. For the rotated square
    // the size is that of the upright box around it, 100 by 100, not its side of about 71.
    const Engine::Vector2 screen{720, 1280};
    struct Case {
        C corners;
        Engine::Vector2 size;
        bool onScreen;
    };
    // Corners in the order a rectangle gives them: bottom left, top left, top right, bottom right.
    const Case cases[] = {
        {{{{10, 20}, {10, 120}, {210, 120}, {210, 20}}}, {200, 100}, true},
        {{{{-50, -50}, {-50, 0}, {0, 0}, {0, -50}}}, {50, 50}, true},              // touches 0,0
        {{{{720, 1280}, {720, 1300}, {740, 1300}, {740, 1280}}}, {20, 20}, true},  // far corner
        {{{{720.5f, 10}, {720.5f, 20}, {730, 20}, {730, 10}}}, {9.5f, 10}, false},
        {{{{-30, 10}, {-30, 20}, {-0.5f, 20}, {-0.5f, 10}}}, {29.5f, 10}, false},
        {{{{10, -40}, {10, -1}, {20, -1}, {20, -40}}}, {10, 39}, false},
        {{{{10, 1281}, {10, 1290}, {20, 1290}, {20, 1281}}}, {10, 9}, false},
        {{{{-100, -100}, {-100, 2000}, {900, 2000}, {900, -100}}}, {1000, 2100}, true},
        {{{{50, 0}, {0, 50}, {50, 100}, {100, 50}}}, {100, 100}, true},  // rotated 45 degrees
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utility::GetScreenSize(c.corners), c.size);
        EXPECT_EQ(Utility::IsRectOnScreen(c.corners, screen), c.onScreen)
            << c.corners[0].x << "," << c.corners[0].y;
    }
}

TEST(FloatExtensionsTest, SafeCompareIsInclusive) {
    EXPECT_TRUE(FloatExtensions::SafeCompare(1.0f, 1.5f, 0.5f));
    EXPECT_TRUE(FloatExtensions::SafeCompare(1.5f, 1.0f, 0.5f));
    EXPECT_FALSE(FloatExtensions::SafeCompare(1.0f, 1.5f, 0.4999f));
    EXPECT_TRUE(FloatExtensions::SafeCompare(-2.0f, 2.0f, 4.0f));
    EXPECT_TRUE(FloatExtensions::SafeCompare(3.0f, 3.0f, 0.0f));
    // The difference 0 is still greater than -1, so a negative tolerance rejects even equal
    // values.
    EXPECT_FALSE(FloatExtensions::SafeCompare(3.0f, 3.0f, -1.0f));
}

class StartupComponentsTest : public Testing::AppCoreTest {};

TEST_F(StartupComponentsTest, ProjectInitializationAppliesItsSettingsAtStart) {
    auto* object = Engine::GameObject::Create("Init");
    // The object stays inactive while its fields are set, so the component starts with these
    // values and not its defaults.
    object->SetActive(false);
    Author(*object->AddComponent<ProjectInitialization>(),
           {{"targetFrameRate", 30}, {"logEnabled", true}, {"logSystemInfo", true}});
    object->SetActive(true);
    EXPECT_FALSE(world().Logged(device().Description())) << "nothing before Start";
    world().Frames(1);
    EXPECT_EQ(Engine::Time::TargetFrameRate(), 30);
    EXPECT_TRUE(world().Logged(device().Description()));

    auto* quiet = Engine::GameObject::Create("Quiet");
    quiet->SetActive(false);
    Author(*quiet->AddComponent<ProjectInitialization>(),
           {{"targetFrameRate", 60}, {"logEnabled", false}, {"logSystemInfo", true}});
    quiet->SetActive(true);
    world().Frames(1);
    EXPECT_FALSE(Engine::Log::Enabled());
    // The count stays at 1 although logSystemInfo is set, because the second component turns the
    // log off before the description would be written.
    EXPECT_EQ(world().CountLogged(device().Description()), 1) << "the log is off before it";
    // The switch belongs to the whole process, so it is turned on again for the tests that follow.
    Engine::Log::SetEnabled(true);
}

TEST_F(StartupComponentsTest, HelperDontDestroyObjectAndManagersCreator) {
    Engine::GameObject* root = Engine::GameObject::Create("ServiceLocator");
    // Added before the locator, which registers only the children it finds when it is created.
    auto* data = Engine::GameObject::Create("Data", root)->AddComponent<Services::DataService>();
    root->AddComponent<Services::ServiceLocator>();

    Engine::GameObject::Create("Helper")->AddComponent<Helper>();
    auto* keep = Engine::GameObject::Create("Keep");
    keep->AddComponent<DontDestroyObject>();
    EXPECT_EQ(keep->GetScene(), &world().runtime().PersistentScene());
    auto* creator = Engine::GameObject::Create("Managers")->AddComponent<ManagersCreator>();
    // The creator has no service right after it is added; it gets one during the frame below.
    EXPECT_EQ(creator->GetDataService(), nullptr);
    world().Frames(1);
    EXPECT_EQ(device().SleepTimeout(), -1);
    EXPECT_EQ(creator->GetDataService(), data);
}

}  // namespace
}  // namespace Velvik::Core::Tools
