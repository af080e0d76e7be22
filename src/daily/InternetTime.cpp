#include "daily/InternetTime.h"

#include <cctype>
#include <functional>
#include <memory>

#include "engine/core/Log.h"
#include "platform/Device.h"

namespace Mirelworks::Calmline::Utility {
namespace {

// Outside text goes into the log: no control characters, and not a whole megabyte of it.
std::string Printable(std::string_view text) {
    constexpr size_t kMax = 120;
    std::string out;
    for (char c : text.substr(0, kMax)) {
        out += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    }
    if (text.size() > kMax) {
        out += "...";
    }
    return out;
}

}  // namespace

Engine::Task InternetTime::GetNetTime(std::string url, Result& out,
                                      Platform::HttpRequestOptions options) {
    out = Result{};
    Platform::IHttpClient* http = Platform::Services::Http();
    if (!http) {
        Engine::Log::Info("NET TIME: ERROR");
        co_return;
    }
    std::shared_ptr<Platform::HttpRequest> request = http->Get(url, options);
    // Even an answer that is there at once is read in a later frame, as a real one would be.
    // NOTE: the predicate is a named local: with a lambda temporary inside the co_await
    // expression, g++ 12 leaves the captured `request` empty after the resume.
    std::function<bool()> answered = [request] { return request->Done(); };
    co_await Engine::Until(answered);
    const Platform::HttpResponse& response = request->Response();
    const std::string* header = response.ok ? response.Header("date") : nullptr;
    if (header) {
        Engine::Log::Info("NET TIME: " + Printable(*header));
    }
    std::optional<std::chrono::sys_seconds> date;
    if (header) {
        date = ParseHttpDate(*header);
    }
    if (!date) {
        Engine::Log::Info("NET TIME: ERROR");
        if (!response.ok) {
            Engine::Log::Info("Net time request failed: " + Printable(response.error));
        }
        co_return;
    }
    out.dateLoaded = true;
    out.dateTime = *date;
}

}  // namespace Mirelworks::Calmline::Utility
