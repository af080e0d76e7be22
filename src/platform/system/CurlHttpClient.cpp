#include "platform/system/CurlHttpClient.h"

#include <curl/curl.h>

#include <string_view>

namespace Platform::System {
namespace {

struct Transfer {
    const HttpRequestOptions* options = nullptr;
    const HttpRequest* cancel = nullptr;
    HttpResponse response;
    size_t headerBytes = 0;
    bool headersComplete = false;
    bool tooLarge = false;
    bool stoppedAtBody = false;
};

std::string_view Trim(std::string_view text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    t.headerBytes += bytes;
    if (t.headerBytes > t.options->maxHeaderBytes) {
        t.tooLarge = true;
        return 0;  // aborts the transfer
    }
    std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) {
        // A new response begins (an interim 1xx may come first): only the last one counts.
        t.response.headers.clear();
        t.headersComplete = false;
        size_t space = line.find(' ');
        t.response.status =
            space == std::string_view::npos
                ? 0
                : std::strtol(std::string(line.substr(space + 1, 3)).c_str(), nullptr, 10);
        return bytes;
    }
    if (Trim(line).empty()) {
        t.headersComplete = t.response.status >= 200;
        return bytes;
    }
    if ((line[0] == ' ' || line[0] == '\t') && !t.response.headers.empty()) {
        // An obsolete folded line continues the previous value.
        t.response.headers.back().second += " " + std::string(Trim(line));
        return bytes;
    }
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
        return bytes;  // not a header line; ignored as libcurl tolerates it
    }
    t.response.headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                    std::string(Trim(line.substr(colon + 1))));
    return bytes;
}

size_t OnBody(char*, size_t, size_t, void* user) {
    // The headers are all the caller wants: stop before any body is downloaded.
    static_cast<Transfer*>(user)->stoppedAtBody = true;
    return CURL_WRITEFUNC_ERROR;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& t = *static_cast<Transfer*>(user);
    return t.cancel && t.cancel->Cancelled() ? 1 : 0;
}

}  // namespace

CurlHttpClient::CurlHttpClient() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlHttpClient::~CurlHttpClient() {
    std::vector<Worker> workers;
    {
        std::lock_guard lock(_mutex);
        workers.swap(_workers);
    }
    for (auto& worker : workers) {
        worker.request->Cancel();
    }
    for (auto& worker : workers) {
        if (worker.thread.joinable()) {
            worker.thread.join();
        }
    }
}

void CurlHttpClient::JoinFinished() {
    std::vector<Worker> finished;
    {
        std::lock_guard lock(_mutex);
        for (auto it = _workers.begin(); it != _workers.end();) {
            if (it->request->Done()) {
                finished.push_back(std::move(*it));
                it = _workers.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& worker : finished) {
        worker.thread.join();
    }
}

std::shared_ptr<HttpRequest> CurlHttpClient::Get(const std::string& url,
                                                 const HttpRequestOptions& options) {
    JoinFinished();
    auto request = std::make_shared<HttpRequest>();
    std::thread thread(
        [request, url, options] { request->Complete(Fetch(url, options, request.get())); });
    std::lock_guard lock(_mutex);
    _workers.push_back({request, std::move(thread)});
    return request;
}

HttpResponse CurlHttpClient::Fetch(const std::string& url, const HttpRequestOptions& options,
                                   const HttpRequest* cancel) {
    Transfer t;
    t.options = &options;
    t.cancel = cancel;
    CURL* curl = curl_easy_init();
    if (!curl) {
        t.response.error = "libcurl could not start a transfer";
        return t.response;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.0/8,::1");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM time-outs
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Gigglewick");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);

    const bool complete = code == CURLE_OK || (code == CURLE_WRITE_ERROR && t.stoppedAtBody);
    if (complete && t.headersComplete) {
        t.response.ok = true;
        t.response.error.clear();
        return t.response;
    }
    t.response.ok = false;
    t.response.headers.clear();
    if (t.tooLarge) {
        t.response.error =
            "response headers over " + std::to_string(options.maxHeaderBytes) + " bytes";
    } else if (cancel && cancel->Cancelled()) {
        t.response.error = "cancelled";
    } else if (complete) {
        t.response.error = "the response ended inside its headers";
    } else {
        t.response.error = errorText[0] ? errorText : curl_easy_strerror(code);
    }
    return t.response;
}

}  // namespace Platform::System
