#include "platform/system/SystemBrowser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace Platform::System {

bool SystemBrowser::OpenUrl(const std::string& url) {
    // Only web addresses: anything else (a file, an option) is not ours to open.
    if (!url.starts_with("https://") && !url.starts_with("http://")) {
        Engine::Log::Error("Browser: not a web address: " + url);
        return false;
    }
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Engine::Log::Error("Browser: xdg-open could not be started for " + url);
        return false;
    }
    // xdg-open hands the address to the browser and exits; reap it so no zombie stays.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    Engine::Log::Info("Browser: open " + url);
    return true;
}

}  // namespace Platform::System
