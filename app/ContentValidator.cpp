#include "app/ContentValidator.h"

#include <cstdio>
#include <map>

#include "catalogue/CatalogueCheck.h"
#include "engine/core/ConfigAsset.h"
#include "engine/core/Content.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/render3d/ModelLoader.h"
#include "localization/DictionaryCheck.h"

namespace Gigglewick::Shell {
namespace {
std::map<std::string, ContentValidator::Check>& Checks() {
    static std::map<std::string, ContentValidator::Check> checks;
    return checks;
}
}  // namespace

void ContentValidator::AddCheck(const std::string& name, Check check) {
    Checks()[name] = std::move(check);
}

bool ContentValidator::Run(Application& app) {
    std::vector<std::string> problems;
    // Building needs a runtime, but the scenes must not start: run none of their frames.
    Options options = app.GetOptions();
    Engine::Log::SetConsoleEnabled(false);
    if (!app.Start()) {
        problems.push_back("the app does not start (see the log above)");
    }
    if (app.Running()) {
        for (const std::string& scene : app.Runtime().BuildList()) {
            Engine::Scene scratch(scene, -1);
            Engine::Prefab::LoadSceneContent(scene, scratch, &problems);
        }
        for (const std::string& key : Engine::Content::List("templates", ".json")) {
            Engine::Prefab::Instantiate(key, nullptr, &problems);
        }
    }
    for (const std::string& key : Engine::Content::List("models", ".json")) {
        std::string error;
        auto file = Engine::Content::Resolve(key, &error);
        if (!file || !Engine::ModelLoader::LoadFile(*file, &error)) {
            problems.push_back(key + ": " + error);
        }
    }
    Gigglewick::CatalogueCheck::Run(problems);
    for (std::string& p : DTools::DictionaryCheck::RunOnAppDictionary(
             Gigglewick::CatalogueCheck::LocalizationKeys())) {
        problems.push_back(std::move(p));
    }
    for (auto& [name, check] : Checks()) {
        check(problems);
    }
    app.Stop();
    Engine::Log::SetConsoleEnabled(true);
    for (const auto& p : problems) {
        std::fprintf(stderr, "content: %s\n", p.c_str());
    }
    std::fprintf(stderr, "content: %zu problem%s\n", problems.size(),
                 problems.size() == 1 ? "" : "s");
    return problems.empty();
}

}  // namespace Gigglewick::Shell
