/*
 * Builds a headless UI test bed from JSON: SetUp writes templates into a per-process temp folder,
 * and MakeService instantiates a service tree that names those templates by key. SetUp therefore
 * has to run first, with the test folder added to the content roots before anything is
 * instantiated. The world, event system, renderer and simulated device belong to the fixture,
 * while the platform services hold plain pointers to the device and haptics. TearDown takes these
 * apart in dependency order, so nothing is left pointing at a destroyed object.
 */
#include "tests/ui_framework/UiFrameworkFixture.h"

#include <unistd.h>
#include <cstdlib>
#include <fstream>

#include "engine/core/Content.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Input.h"
#include "engine/ui/Screen.h"

namespace Velvik::Core::Services::UI::Testing {

using nlohmann::json;
using ProjectConstants::UIScreenType;

namespace {

// Anchors at opposite corners with no extra size make the rect fill its parent.
json Stretch() {
    return {{"type", "RectTransform"},
            {"anchorMin", {0, 0}},
            {"anchorMax", {1, 1}},
            {"sizeDelta", {0, 0}}};
}

json ScreenTemplate(UIScreenType type, bool rewriteBack, json extraChildren) {
    json node = {{"name", ScreenName(type) + "Screen"},
                 {"components",
                  {Stretch(),
                   {{"type", "Canvas"}},
                   {{"type", "ProbeScreen"},
                    {"_screenType", static_cast<int>(type)},
                    {"rewriteDeviceBackButton", rewriteBack}}}}};
    // The "children" key is left out altogether when there are no extra children.
    if (!extraChildren.empty()) {
        node["children"] = std::move(extraChildren);
    }
    return node;
}

// One flag drives both ways of closing, so a popup here accepts the back key and the background
// click or refuses both. The "_background" value has to match the name of the child below.
json PopupTemplate(const std::string& name, int type, bool closes) {
    return {{"name", name},
            {"components",
             {Stretch(),
              {{"type", "Canvas"}},
              {{"type", "UIPopup"},
               {"_popupType", type},
               {"_closeByBackDeviceKey", closes},
               {"_closeByBackgroundClick", closes},
               {"_background", "Background"}}}},
            {"children",
             {{{"name", "Background"},
               {"components",
                {Stretch(),
                 {{"type", "Image"}, {"color", "#00000080"}},
                 {{"type", "RectTransformEvents"}}}}}}}};
}

// "tmp" names the child that shows the text, so the two "Message" strings must stay equal.
json ToastTemplate() {
    return {
        {"name", "Toast"},
        {"components",
         {Stretch(),
          {{"type", "Canvas"}, {"sortingOrder", 1000}},
          {{"type", "UIToast"},
           {"toastType", 1},
           {"closeDelay", 2.0},
           {"maxToastWidth", 400},
           {"tmp", "Message"}}}},
        {"children",
         {{{"name", "Message"},
           {"components",
            {{{"type", "RectTransform"}, {"sizeDelta", {100, 80}}},
             {{"type", "Text"}, {"fontSize", 32}, {"wrap", true}, {"horizontalFit", true}}}}}}}};
}

}  // namespace

std::filesystem::path UiFrameworkFixture::Root() {
    // A static local: the folder is created on the first call, and later calls return the same
    // path.
    static const std::filesystem::path root = [] {
        auto dir = std::filesystem::temp_directory_path() /
                   ("gw_ui_framework_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir;
    }();
    // Every test process makes its own folder; none may be left behind. Registered after
    // `root` is built, so it runs before `root` is destroyed.
    static const bool cleanup = [] {
        std::atexit([] {
            // With an error code, a failed removal is ignored instead of throwing out of an exit
            // handler, which would terminate the process.
            std::error_code ignored;
            std::filesystem::remove_all(root, ignored);
        });
        return true;
    }();
    (void)cleanup;
    return root;
}

void UiFrameworkFixture::WriteTemplate(const std::string& key, const json& node) {
    auto path = Root() / key;
    // Keys contain slashes and an output stream does not create directories, so the parent folders
    // come first.
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // function returns. An existing file is overwritten.
    std::ofstream(path) << node.dump(2);
}

std::string UiFrameworkFixture::ScreenKey(UIScreenType type) {
    return "uitest/screens/" + ScreenName(type) + ".json";
}

void UiFrameworkFixture::SetUp() {
    Engine::Input::Reset();
    Engine::Screen::SetSize(1080, 1920);
    Engine::Screen::SetDensityScale(1);
    Journal().clear();
    world = std::make_unique<Engine::Testing::TestWorld>();
    // Only the data folder is emptied between tests, so no saved state carries over. It has to
    // happen before the device is built on that folder.
    std::filesystem::remove_all(Root() / "data");
    std::filesystem::create_directories(Root() / "data");
    device = std::make_unique<Platform::Sim::SimDevice>(Root() / "data");
    Platform::Services::SetDevice(device.get());
    Platform::Services::SetHaptics(&haptics);
    events = std::make_unique<Engine::EventSystem>(world->runtime());
    ui = std::make_unique<Engine::UIRenderer>(world->runtime(), nullptr);

    auto roots = Engine::Content::Roots();
    // The test root goes in front of the roots already set, which stay in the list.
    roots.insert(roots.begin(), Root());
    Engine::Content::SetRoots(roots);
    // The same files every time: parsed templates are cached for the whole run.
    for (UIScreenType type :
         {UIScreenType::Loading, UIScreenType::Main, UIScreenType::Category, UIScreenType::Sound}) {
        WriteTemplate(ScreenKey(type), ScreenTemplate(type, false, json::array()));
    }
    WriteTemplate(ScreenKey(UIScreenType::GamesMenu),
                  ScreenTemplate(UIScreenType::GamesMenu, true, json::array()));
    // The two delays differ so that the result shows which parts count: 0.5 s if the inactive
    // child is skipped, 3 s if the longest of both were taken.
    WriteTemplate(
        ScreenKey(UIScreenType::SoundMatchGame),
        ScreenTemplate(
            UIScreenType::SoundMatchGame, false,
            {{{"name", "Fade"}, {"components", {{{"type", "FixedCloseDelay"}, {"delay", 0.5}}}}},
             {{"name", "Unused"},
              {"active", false},
              {"components", {{{"type", "FixedCloseDelay"}, {"delay", 3.0}}}}}}));
    WriteTemplate("uitest/popups/FailConection.json", PopupTemplate("FailConection", 1, true));
    WriteTemplate("uitest/popups/Daily.json", PopupTemplate("Daily", 2, true));
    WriteTemplate("uitest/popups/PremiumSoundsOffer.json",
                  PopupTemplate("PremiumSoundsOffer", 4, false));
    WriteTemplate("uitest/toasts/Info.json", ToastTemplate());
}

void UiFrameworkFixture::TearDown() {
    // The renderer and event system were built on the world's runtime, so they go before the world
    // does.
    ui.reset();
    events.reset();
    world.reset();
    // The services are cleared before the device is destroyed, so they never hold a dangling
    // pointer to it.
    Platform::Services::SetHaptics(nullptr);
    Platform::Services::SetDevice(nullptr);
    device.reset();
    Engine::Input::Reset();
}

UIService& UiFrameworkFixture::MakeService(UIScreenType defaultScreen, bool saveFirstScreen,
                                           bool withData) {
    json screens = json::array();
    for (UIScreenType type :
         {UIScreenType::Loading, UIScreenType::Main, UIScreenType::Category, UIScreenType::Sound,
          UIScreenType::GamesMenu, UIScreenType::SoundMatchGame}) {
        screens.push_back(ScreenKey(type));
    }
    // The holder paths in the options refer to the "Holders" subtree at the end of this node.
    // Renaming a holder means changing both places.
    json node = {
        {"name", "Services"},
        {"components", {{{"type", "ServiceLocator"}}}},
        {"children",
         {{{"name", "UIService"},
           {"components",
            {{{"type", "UIService"},
              {"_saveFirstScreen", saveFirstScreen},
              {"_defaultScreenType", static_cast<int>(defaultScreen)},
              {"_screenProcessorOptions",
               {{"_startSortOrder", 10},
                {"_screenHolder", "Holders/Screens"},
                {"_screens", screens}}},
              {"_popupProcessorOptions",
               {{"_startSortOrder", 100},
                {"_popupHolder", "Holders/Popups"},
                {"_popups",
                 {"uitest/popups/FailConection.json", "uitest/popups/Daily.json",
                  "uitest/popups/PremiumSoundsOffer.json"}}}},
              {"_toastProcessorOptions",
               {{"startSortOrder", 0},
                {"toastsHolder", "Holders/Toasts"},
                {"toasts", {"uitest/toasts/Info.json"}}}}}}}},
          {{"name", "Holders"},
           {"children", {{{"name", "Screens"}}, {{"name", "Popups"}}, {{"name", "Toasts"}}}}}}}};
    // Inserted at the front rather than appended, so the data service precedes the UI service
    // among the children.
    if (withData) {
        node["children"].insert(node["children"].begin(),
                                json{{"name", "DataService"},
                                     {"components",
                                      {{{"type", "DataService"},
                                        {"_profileName", "UiTest"},
                                        {"_defaultProfile", "profiles/DefaultProfile.json"}}}}});
    }
    Engine::TemplateAsset asset{"uitest/Services.json", node};
    std::vector<std::string> errors;
    Engine::GameObject* root = Engine::Prefab::Instantiate(asset, nullptr, &errors);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list. EXPECT is used because ASSERT needs a function returning void.
    EXPECT_TRUE(errors.empty()) << errors.front();
    service = root->Find("UIService")->GetComponent<UIService>();
    return *service;
}

void UiFrameworkFixture::Back() {
    // The key press has to be injected before the frame that is to handle it.
    Engine::Input::InjectKeyPress(Engine::KeyCode::Escape);
    world->Frames(1);
}

}  // namespace Velvik::Core::Services::UI::Testing
