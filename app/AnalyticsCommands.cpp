/*
 * Registers the toast, rating, remote-config and event-count verbs with a scenario runner. Each
 * handler checks its own arguments. The commands return false with a message in `failure`, while
 * the condition hands back a result that carries either an error or the expected and found text.
 * Nothing runs at registration: components and options are looked up when a scenario line
 * executes, so a handler works on the runtime that is current then.
 */
#include "app/AnalyticsCommands.h"

#include <charconv>

#include "analytics/FirebaseInitializer.h"
#include "analytics/RateUsManager.h"
#include "analytics/ToastMessage.h"
#include "app/Application.h"
#include "app/ScenarioRunner.h"
#include "engine/core/Runtime.h"
#include "platform/AnalyticsEventLog.h"

namespace Gigglewick::Shell {

void AnalyticsCommands::Register(ScenarioRunner& runner, Application& app) {
    // The handlers keep only the pointer, which stays valid because string literals live as long
    // as the program.
    for (const char* name : {"custom-toast", "native-toast"}) {
        runner.AddCommand(name, [name](const auto& args, std::string& failure) {
            if (args.size() != 1) {
                failure = std::string(name) + " takes \"TEXT\"";
                return false;
            }
            if (std::string(name) == "custom-toast") {
                ToastMessage::ShowCustom(args[0]);
            } else {
                ToastMessage::ShowNative(args[0]);
            }
            return true;
        });
    }
    runner.AddCommand("rate-us", [](const auto& args, std::string& failure) {
        // Arguments leave the manager null as well, so one test covers both failures and the
        // message is chosen from args.
        auto* manager = args.empty() ? Common::BaseLogic::RateUsManager::Instance() : nullptr;
        if (!manager) {
            failure = args.empty() ? "rate-us: no RateUsManager" : "rate-us takes no arguments";
            return false;
        }
        manager->ShowRateUs();
        return true;
    });
    runner.AddCommand("fetch-remote-config", [](const auto& args, std::string& failure) {
        using FirebaseAnalytics::Scripts::FirebaseInitializer;
        auto* initializer = Engine::Runtime::Current().FindComponent<FirebaseInitializer>();
        if (!args.empty() || !initializer) {
            failure = args.empty() ? "fetch-remote-config: no FirebaseInitializer"
                                   : "fetch-remote-config takes no arguments";
            return false;
        }
        initializer->FetchFirebase();
        return true;
    });
    // The app is captured by reference and must outlive the runner's use of this condition.
    runner.AddCondition("events", [&app](const auto& args) {
        ScenarioRunner::Result r;
        long long want = 0;
        if (args.size() != 2 ||
            std::from_chars(args[1].data(), args[1].data() + args[1].size(), want).ec !=
                std::errc()) {
            r.error = "expect events takes NAME COUNT";
            return r;
        }
        auto path = app.GetOptions().dataDir / Platform::AnalyticsEventLog::kFileName;
        long long count = 0;
        for (const auto& e : Platform::AnalyticsEventLog::Read(path)) {
            count += e.name == args[0];
        }
        // The count must match exactly: with a COUNT of 2, three logged events fail just as one
        // does.
        r.holds = count == want;
        r.expected = std::to_string(want) + " \"" + args[0] + "\" events";
        r.found = std::to_string(count);
        return r;
    });
}

}  // namespace Gigglewick::Shell
