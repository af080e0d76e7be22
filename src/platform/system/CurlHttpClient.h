#pragma once

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/HttpClient.h"

namespace Platform::System {

/// Real HTTP over libcurl, one worker thread per request. Only http and https are spoken,
/// redirects are not followed, certificates are verified, the header text is capped and the
/// body is never downloaded: the transfer stops as soon as the headers are in. Loopback
/// addresses never go through a proxy.
///
/// NOTE: the destructor cancels every request still running and joins its thread; a
/// cancelled transfer stops at libcurl's next progress check (well under a second).
class CurlHttpClient final : public IHttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::shared_ptr<HttpRequest> Get(const std::string& url,
                                     const HttpRequestOptions& options) override;

    /// Runs one GET on the calling thread (what each worker does).
    static HttpResponse Fetch(const std::string& url, const HttpRequestOptions& options,
                              const HttpRequest* cancel = nullptr);

private:
    struct Worker {
        std::shared_ptr<HttpRequest> request;
        std::thread thread;
    };
    void JoinFinished();

    std::mutex _mutex;
    std::vector<Worker> _workers;
};

}  // namespace Platform::System
