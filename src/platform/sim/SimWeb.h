#pragma once

#include <functional>
#include <string>

#include "platform/HttpClient.h"

namespace Platform::Sim {

class SimDevice;

/// The simulated web: every GET is answered at once, as a server would, with a standard
/// `date` header from the device clock. The device key `web.date` changes the answers:
/// `ok` (the default), `missing` (no date header), `garbled` (a date header that is no date)
/// and `error` (the request fails). While the device is offline every request fails.
class SimWeb final : public IHttpClient {
public:
    enum class DateAnswer { Ok, Missing, Garbled, Error };

    /// Registers `web.date` on the device. `online` tells whether the device's network is up
    /// (none: always).
    explicit SimWeb(SimDevice& device, std::function<bool()> online = {});

    std::shared_ptr<HttpRequest> Get(const std::string& url,
                                     const HttpRequestOptions& options) override;

    DateAnswer Answer() const { return _answer; }
    /// Requests made so far.
    int RequestCount() const { return _requests; }
    void SetOnline(std::function<bool()> online) { _online = std::move(online); }
    /// An instant as an HTTP date, "Sun, 06 Nov 1994 08:49:37 GMT".
    static std::string FormatHttpDate(long long unixSeconds);

private:
    SimDevice& _device;
    std::function<bool()> _online;
    DateAnswer _answer = DateAnswer::Ok;
    int _requests = 0;
};

}  // namespace Platform::Sim
