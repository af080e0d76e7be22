#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Task.h"
#include "platform/HttpClient.h"

namespace Mirelworks::Calmline::Utility {

/// The date of the network: the `date` header of an HTTP response. The request runs on the
/// platform's HTTP client (a worker thread in system mode) and the awaiting frame task resumes
/// on the main thread, so a slow or hostile server never holds up a frame. Every failure is
/// "no date", written to the log as "NET TIME: ERROR".
class InternetTime {
public:
    struct Result {
        bool dateLoaded = false;
        /// The instant of the header (dates are kept as UTC instants and shown in local
        /// time); the earliest date when `dateLoaded` is false.
        std::chrono::sys_seconds dateTime = EarliestDate();
    };

    /// Awaited by a frame task: GETs `url` and leaves the answer in `out`, which must outlive
    /// the wait (a local of the awaiting task). `options` bound the request; the defaults are a
    /// few seconds and 16 KiB of headers.
    static Engine::Task GetNetTime(std::string url, Result& out,
                                   Platform::HttpRequestOptions options = {});

    /// "ddd, dd MMM yyyy HH:mm:ss 'GMT'" and nothing else, with English day and month names
    /// (in any case, as the invariant culture reads them) and a weekday that fits the date.
    static std::optional<std::chrono::sys_seconds> ParseHttpDate(std::string_view text);

    /// 0001-01-01 00:00:00: what an unknown or unreadable date counts as.
    static constexpr std::chrono::sys_seconds EarliestDate() {
        using namespace std::chrono;
        return sys_seconds{sys_days{year{1} / January / 1}};
    }
};

}  // namespace Mirelworks::Calmline::Utility
