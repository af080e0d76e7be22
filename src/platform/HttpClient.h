#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

/// Limits of one request. Every server is untrusted: a request always ends, by the total
/// time-out at the latest, and never reads more header text than the cap.
struct HttpRequestOptions {
    /// Milliseconds to establish the connection.
    long connectTimeoutMs = 3000;
    /// Milliseconds for the whole exchange, connection included.
    long totalTimeoutMs = 5000;
    /// Bytes of response header text (all lines together) before the request fails.
    size_t maxHeaderBytes = 16 * 1024;
};

/// What came back: `ok` when an HTTP response was read to the end of its headers (any status:
/// redirects are never followed, so a 3xx is the answer itself). The body is not read.
struct HttpResponse {
    bool ok = false;
    long status = 0;
    /// Names as sent, values without surrounding blanks, in the order received.
    std::vector<std::pair<std::string, std::string>> headers;
    /// Why the request failed, for the log.
    std::string error;

    /// The first header of that name, compared without regard to case; null when absent.
    const std::string* Header(std::string_view name) const;
};

/// One request in flight. It completes on any thread; the main thread polls `Done` (a frame
/// task waits on it) and reads `Response` only after `Done` returned true.
class HttpRequest {
public:
    bool Done() const { return _done.load(std::memory_order_acquire); }
    const HttpResponse& Response() const { return _response; }
    /// Asks the transfer to stop; it then completes as failed soon after.
    void Cancel() { _cancelled.store(true, std::memory_order_relaxed); }
    bool Cancelled() const { return _cancelled.load(std::memory_order_relaxed); }

    /// Called once by the client that carries out the request.
    void Complete(HttpResponse response) {
        _response = std::move(response);
        _done.store(true, std::memory_order_release);
    }

private:
    HttpResponse _response;
    std::atomic<bool> _done{false};
    std::atomic<bool> _cancelled{false};
};

/// The HTTP client of the platform: one GET at a time per call, its response headers read.
/// The real one (libcurl) works on a thread of its own; the simulated web answers from the
/// device.
class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    /// Starts a GET of `url` and returns at once.
    virtual std::shared_ptr<HttpRequest> Get(const std::string& url,
                                             const HttpRequestOptions& options) = 0;
};

}  // namespace Platform
