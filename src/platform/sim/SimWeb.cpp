/*
 * Serves each request a canned answer without touching the network; the URL and options are
 * ignored. A device key picks the kind of answer, and Get builds the response from it and
 * completes the request before returning it. The time in the date header is read from the device
 * at each request, not from the host's clock directly.
 */
#include "platform/sim/SimWeb.h"

#include <chrono>
#include <cstdio>

#include "platform/sim/SimDevice.h"

namespace Platform::Sim {

SimWeb::SimWeb(SimDevice& device, std::function<bool()> online)
    : _device(device), _online(std::move(online)) {
    _device.RegisterKey("web.date", [this](const std::string& value, std::string& error) {
        if (value == "ok") {
            _answer = DateAnswer::Ok;
        } else if (value == "missing") {
            _answer = DateAnswer::Missing;
        } else if (value == "garbled") {
            _answer = DateAnswer::Garbled;
        } else if (value == "error") {
            _answer = DateAnswer::Error;
        } else {
            error = "web.date is ok, missing, garbled or error, not \"" + value + "\"";
            return false;
        }
        return true;
    });
}

std::string SimWeb::FormatHttpDate(long long unixSeconds) {
    using namespace std::chrono;
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    // Fixed English names, because HTTP dates do not vary with the locale as strftime's names
    // would.
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const sys_seconds instant{seconds(unixSeconds)};
    // floor rounds towards the past, so instants before 1970 get the right day too: -1 falls in
    // day -1 and leaves 23:59:59, giving "Wed, 31 Dec 1969 23:59:59 GMT".
    const sys_days day = floor<days>(instant);
    const year_month_day date{day};
    const hh_mm_ss time{instant - day};
    const weekday wd{day};
    char text[40];
    // c_encoding counts from Sunday as 0, which matches kDays, while months count from 1, hence
    // the subtraction.
    std::snprintf(text, sizeof text, "%s, %02u %s %04d %02d:%02d:%02d GMT", kDays[wd.c_encoding()],
                  static_cast<unsigned>(date.day()),
                  kMonths[static_cast<unsigned>(date.month()) - 1], static_cast<int>(date.year()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

std::shared_ptr<HttpRequest> SimWeb::Get(const std::string&, const HttpRequestOptions&) {
    ++_requests;
    auto request = std::make_shared<HttpRequest>();
    HttpResponse response;
    // Being offline takes precedence over `web.date`, and an empty _online counts as online. The
    // request has been counted by now, so failures show in RequestCount as well.
    if (_online && !_online()) {
        response.error = "the simulated device is offline";
    } else if (_answer == DateAnswer::Error) {
        response.error = "the simulated web failed the request";
    } else {
        response.ok = true;
        response.status = 200;
        response.headers.emplace_back("Content-Type", "text/html");
        const auto now = std::chrono::floor<std::chrono::seconds>(_device.Now());
        if (_answer == DateAnswer::Ok) {
            response.headers.emplace_back("Date", FormatHttpDate(now.time_since_epoch().count()));
        } else if (_answer == DateAnswer::Garbled) {
            response.headers.emplace_back("Date", "sometime after lunch");
        }
    }
    request->Complete(std::move(response));
    return request;
}

}  // namespace Platform::Sim
