/*
 * Fetches the status and headers of a URL with libcurl, one worker thread per request, and stops
 * before any body is kept. Get starts a thread that runs Fetch and completes the shared request
 * with the result; later Get calls join the threads whose requests are done, and the destructor
 * cancels and joins the rest. Within Fetch, the libcurl callbacks collect into one Transfer, which
 * the final checks turn into a response or an error. _mutex guards the worker list, and threads
 * are joined after releasing it.
 */
#include "platform/system/CurlHttpClient.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <string>
#include <string_view>

namespace Platform::System {
namespace {

// State that Fetch shares with the callbacks of one transfer. They run inside easyPerform on the
// same thread, so these fields need no lock.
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
    // The count is not reset at a new status line, so the limit covers interim responses and the
    // final one together.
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
        // Takes the three characters after the first space: "HTTP/1.1 200 OK" gives 200, and a
        // line without a space gives 0.
        t.response.status =
            space == std::string_view::npos
                ? 0
                : std::strtol(std::string(line.substr(space + 1, 3)).c_str(), nullptr, 10);
        return bytes;
    }
    if (Trim(line).empty()) {
        // A blank line ends a header block, but after an interim 100 the real response is still to
        // come, so only a status of 200 or more completes the headers.
        t.headersComplete = t.response.status >= 200;
        return bytes;
    }
    // Reading line[0] relies on the return above, which has already taken empty lines.
    if ((line[0] == ' ' || line[0] == '\t') && !t.response.headers.empty()) {
        // An obsolete folded line continues the previous value.
        t.response.headers.back().second += " " + std::string(Trim(line));
        return bytes;
    }
    // Only the first colon splits, so a value such as "08:49:37" keeps its own.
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
    // libcurl reports this as CURLE_WRITE_ERROR; Fetch recognises the deliberate stop by
    // stoppedAtBody.
    return CURL_WRITEFUNC_ERROR;
}

// A non-zero result makes libcurl abort. It also calls this while no data moves, so a cancel is
// noticed during a slow connect or wait.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& t = *static_cast<Transfer*>(user);
    return t.cancel && t.cancel->Cancelled() ? 1 : 0;
}

// libcurl and what it pulls in (TLS, HTTP/2, LDAP, Kerberos, ...) are some forty libraries that
// every start would map and relocate: they load with the first request instead.
struct CurlApi {
    // The pointer types come from curl's own header, so they follow its declarations although the
    // symbols are looked up at run time.
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    std::string error;  // why it could not load; empty once it did
};

template <typename F>
bool Resolve(void* library, const char* name, F& function, std::string& error) {
    function = reinterpret_cast<F>(::dlsym(library, name));
    if (!function) {
        error = std::string("libcurl has no ") + name;
    }
    return function != nullptr;
}

const CurlApi& Curl() {
    // Initialising a local static is thread-safe: workers arriving together wait for one load. A
    // failure is kept too, so later requests report the same error without a retry. The library
    // stays open because the stored pointers lead into it.
    static const CurlApi api = [] {
        CurlApi a;
        void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = ::dlerror();
            a.error = std::string("libcurl could not be loaded: ") + (why ? why : "unknown error");
            return a;
        }
        decltype(&curl_global_init) globalInit = nullptr;
        // The chain stops at the first symbol not found, leaving its name in a.error, and the
        // global initialisation runs only when all were found.
        if (Resolve(library, "curl_global_init", globalInit, a.error) &&
            Resolve(library, "curl_easy_init", a.easyInit, a.error) &&
            Resolve(library, "curl_easy_setopt", a.easySetopt, a.error) &&
            Resolve(library, "curl_easy_perform", a.easyPerform, a.error) &&
            Resolve(library, "curl_easy_cleanup", a.easyCleanup, a.error) &&
            Resolve(library, "curl_easy_strerror", a.easyStrerror, a.error)) {
            globalInit(CURL_GLOBAL_DEFAULT);
        }
        return a;
    }();
    return api;
}

}  // namespace

CurlHttpClient::CurlHttpClient() = default;

CurlHttpClient::~CurlHttpClient() {
    std::vector<Worker> workers;
    {
        std::lock_guard lock(_mutex);
        workers.swap(_workers);
    }
    // All requests are cancelled before any thread is joined, so the transfers wind down together
    // rather than one after another.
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
    // A worker cannot join itself, so finished threads stay listed until the next Get or the
    // destructor.
    JoinFinished();
    auto request = std::make_shared<HttpRequest>();
    // The thread gets copies of url and options, since the caller's may be gone before it ends.
    // Its copy of the shared request keeps the raw pointer passed to Fetch valid.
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
    const CurlApi& api = Curl();
    if (!api.error.empty()) {
        t.response.error = api.error;
        return t.response;
    }
    CURL* curl = api.easyInit();
    if (!curl) {
        t.response.error = "libcurl could not start a transfer";
        return t.response;
    }
    // Starts empty so that the end of this method can tell whether libcurl wrote a message, and
    // use easyStrerror otherwise.
    char errorText[CURL_ERROR_SIZE] = {};
    api.easySetopt(curl, CURLOPT_URL, url.c_str());
    api.easySetopt(curl, CURLOPT_HTTPGET, 1L);
    api.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are not followed: a 301 is returned as the result, with its own headers.
    api.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    api.easySetopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    api.easySetopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    api.easySetopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.0/8,::1");
    api.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM time-outs
    api.easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    api.easySetopt(curl, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    api.easySetopt(curl, CURLOPT_USERAGENT, "Gigglewick");
    api.easySetopt(curl, CURLOPT_ERRORBUFFER, errorText);
    api.easySetopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    api.easySetopt(curl, CURLOPT_HEADERDATA, &t);
    api.easySetopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    api.easySetopt(curl, CURLOPT_WRITEDATA, &t);
    api.easySetopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    api.easySetopt(curl, CURLOPT_XFERINFODATA, &t);
    // libcurl calls the progress function only when this option is 0; without it a cancel would
    // not reach a running transfer.
    api.easySetopt(curl, CURLOPT_NOPROGRESS, 0L);

    const CURLcode code = api.easyPerform(curl);
    api.easyCleanup(curl);

    // A response with a body ends in the write error OnBody provokes, and one without, such as a
    // 204, ends in CURLE_OK; both count as complete.
    const bool complete = code == CURLE_OK || (code == CURLE_WRITE_ERROR && t.stoppedAtBody);
    // Success means the headers arrived whole, whatever the status: a 404 also gives ok = true,
    // with status 404.
    if (complete && t.headersComplete) {
        t.response.ok = true;
        t.response.error.clear();
        return t.response;
    }
    t.response.ok = false;
    t.response.headers.clear();
    // Our own causes are tested first, because libcurl reports a header overrun or a cancel only
    // as a general write or abort error.
    if (t.tooLarge) {
        t.response.error =
            "response headers over " + std::to_string(options.maxHeaderBytes) + " bytes";
    } else if (cancel && cancel->Cancelled()) {
        t.response.error = "cancelled";
    } else if (complete) {
        t.response.error = "the response ended inside its headers";
    } else {
        t.response.error = errorText[0] ? errorText : api.easyStrerror(code);
    }
    return t.response;
}

}  // namespace Platform::System
