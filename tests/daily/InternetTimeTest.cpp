/*
 * Checks how a network date is obtained: first the strict parsing of the HTTP date text, then
 * whole requests through libcurl, with no client at all and through the simulated web. GetNetTime
 * is a task that writes into a caller's Result while frames are stepped, so the Result has to
 * outlive it. The HTTP client is a process-wide service, and the tests that install one clear it
 * again before the client is destroyed.
 */
#include "daily/InternetTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Runtime.h"
#include "platform/Device.h"
#include "platform/sim/SimDevice.h"
#include "platform/sim/SimWeb.h"
#include "platform/system/CurlHttpClient.h"
#include "tests/daily/LoopbackHttpServer.h"
#include "tests/support/TestWorld.h"

namespace Mirelworks::Calmline::Utility {
namespace {

using Gigglewick::Testing::LoopbackHttpServer;
using namespace std::chrono;

constexpr const char* kGoodDate = "Sun, 06 Nov 1994 08:49:37 GMT";
// The same moment as kGoodDate in Unix seconds. The two must be changed together.
constexpr long long kGoodInstant = 784111777;

TEST(InternetTimeTest, HttpDatesParseExactlyOrAreRefused) {
    struct Case {
        const char* text;
        long long instant;  // -1: refused
    };
    // Most refused texts differ from a valid one in a single detail. Case is free for day and
    // month names but not for GMT, and spaces at either end are refused. The calendar is checked
    // as well: 6 November 1994 was a Sunday, so Mon is refused, and 29 February 2024 exists while
    // the 30th does not.
    for (const Case& c : {
             Case{kGoodDate, kGoodInstant},
             Case{"Mon, 03 Mar 2025 00:00:00 GMT", 1740960000},
             Case{"Thu, 29 Feb 2024 23:59:59 GMT", 1709251199},
             Case{"sun, 06 NOV 1994 08:49:37 GMT", kGoodInstant},  // names in any case
             Case{"Sun, 06 Nov 1994 08:49:37 +0000", -1},          // numeric zone
             Case{"Sun, 06 Nov 1994 08:49:37 UTC", -1},
             Case{"Sun, 06 Nov 1994 08:49:37 gmt", -1},
             Case{"Mon, 06 Nov 1994 08:49:37 GMT", -1},  // the weekday does not fit
             Case{"Sun, 6 Nov 1994 08:49:37 GMT", -1},
             Case{"Sunday, 06-Nov-94 08:49:37 GMT", -1},  // RFC 850
             Case{"Sun Nov  6 08:49:37 1994", -1},        // asctime
             Case{" Sun, 06 Nov 1994 08:49:37 GMT", -1},
             Case{"Sun, 06 Nov 1994 08:49:37 GMT ", -1},
             Case{"Fri, 30 Feb 2024 10:00:00 GMT", -1},
             Case{"Sun, 06 Nov 1994 24:00:00 GMT", -1},
             Case{"Sun, 06 Nov 1994 23:59:60 GMT", -1},
             Case{"Sun, 06 Xyz 1994 08:49:37 GMT", -1},
             Case{"Sun, 06 Nov 19x4 08:49:37 GMT", -1},
             Case{"", -1},
         }) {
        auto parsed = InternetTime::ParseHttpDate(c.text);
        if (c.instant < 0) {
            EXPECT_FALSE(parsed.has_value()) << c.text;
        } else {
            ASSERT_TRUE(parsed.has_value()) << c.text;
            EXPECT_EQ(parsed->time_since_epoch().count(), c.instant) << c.text;
        }
    }
}

// Adds the protocol version in front and the blank line that ends the head. Callers join their
// headers with line breaks but leave none at the end.
std::string Head(std::string_view statusAndHeaders) {
    return "HTTP/1.1 " + std::string(statusAndHeaders) + "\r\n\r\n";
}

// Real requests through libcurl against servers of our own on 127.0.0.1.
class InternetTimeLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::Services::SetHttp(&_curl); }
    // Runs before the fixture's members are destroyed, so the service never points at a dead
    // _curl.
    void TearDown() override { Platform::Services::SetHttp(nullptr); }

    struct Outcome {
        InternetTime::Result result;
        bool done = false;
    };
    // The outcome is shared: a request that overran must not write into a finished case.
    static Engine::Task Fetch(std::string url, std::shared_ptr<Outcome> out,
                              Platform::HttpRequestOptions options) {
        // The URL and the shared outcome are parameters by value, so they live in the coroutine
        // for as long as it runs. The result is written through a reference into that outcome.
        co_await InternetTime::GetNetTime(std::move(url), out->result, options);
        // Set last, so that whoever sees it true finds the result complete.
        out->done = true;
    }

    // Steps frames until the request ended; fails when it outlives the time-out by far.
    InternetTime::Result Run(const std::string& url, double& wallSeconds) {
        auto outcome = std::make_shared<Outcome>();
        outcome->result.dateLoaded = true;  // must be reset by the request
        const bool& done = outcome->done;
        const auto start = steady_clock::now();
        _world.runtime().Spawn(Fetch(url, outcome, _options));
        // 1500 ms plus 3 s gives 4.5 s: enough slack for a slow machine, yet a request that
        // ignores its time-out still ends the loop and fails.
        const auto limit = milliseconds(_options.totalTimeoutMs) + seconds(3);
        int frames = 0;
        while (!done && steady_clock::now() - start < limit) {
            _world.Frames(1);
            ++frames;
            // The network and the server thread run in real time, so each stepped frame gives them
            // a moment instead of spinning.
            std::this_thread::sleep_for(milliseconds(2));
        }
        wallSeconds = duration<double>(steady_clock::now() - start).count();
        EXPECT_TRUE(done) << url << " still running after " << wallSeconds << " s";
        // Stays 0 if the request completes inside Spawn, so this proves that it took at least one
        // frame.
        EXPECT_GT(frames, 0);
        return outcome->result;
    }

    Engine::Testing::TestWorld _world;
    Platform::System::CurlHttpClient _curl;
    Platform::HttpRequestOptions _options{.connectTimeoutMs = 1000, .totalTimeoutMs = 1500};
};

TEST_F(InternetTimeLoopbackTest, EachServerEndsAsADateOrNoDateWithinTheTimeOut) {
    using Server = LoopbackHttpServer;
    struct Case {
        const char* name;
        // Runs on the server's thread, after the request head has been read.
        Server::Behaviour behaviour;
        bool dateLoaded;
        // Matched as a substring of a single log line. In the garbled case the control byte is
        // expected in the log as a question mark.
        const char* logged;  // a line the request must have logged
    };
    // Captured by reference in one of the behaviours, so it must outlive the table.
    const std::string big(1 << 20, 'a');
    const Case cases[] = {
        {"good date",
         [](Server&, int s) {
             Server::SendAll(
                 s, Head("200 OK\r\nContent-Length: 2\r\nDate: " + std::string(kGoodDate)) + "ok");
         },
         true, "NET TIME: Sun, 06 Nov 1994 08:49:37 GMT"},
        {"header name in lower case",
         [](Server&, int s) {
             // No length is given, so the body ends when the server closes the socket after the
             // behaviour returns.
             Server::SendAll(s, Head("200 OK\r\ndate: " + std::string(kGoodDate)));
         },
         true, "NET TIME: Sun"},
        {"missing header",
         [](Server&, int s) { Server::SendAll(s, Head("200 OK\r\nContent-Length: 0")); }, false,
         "NET TIME: ERROR"},
        {"garbled header",
         [](Server&, int s) { Server::SendAll(s, Head("200 OK\r\nDate: \x01yesterday-ish")); },
         false, "NET TIME: ?yesterday-ish"},
        {"numeric zone",
         [](Server&, int s) {
             Server::SendAll(s, Head("200 OK\r\nDate: Sun, 06 Nov 1994 08:49:37 +0000"));
         },
         false, "NET TIME: ERROR"},
        {"header of 1 MiB",
         [&big](Server&, int s) {
             // The date itself is good, but the oversized header must fail the request as a whole.
             Server::SendAll(
                 s, Head("200 OK\r\nDate: " + std::string(kGoodDate) + "\r\nX-Padding: " + big));
         },
         false, "Net time request failed"},
        {"many headers over the cap together",
         [](Server&, int s) {
             std::string headers = "200 OK\r\nDate: " + std::string(kGoodDate);
             // Each line is small, at about 112 bytes, but 400 of them come to over 44,000 bytes,
             // well past the cap of 16384 for all headers together.
             for (int i = 0; i < 400; ++i) {
                 headers += "\r\nX-Line-" + std::to_string(i) + ": " + std::string(100, 'b');
             }
             Server::SendAll(s, Head(headers));
         },
         false, "response headers over 16384 bytes"},
        {"one byte a second",
         [](Server& server, int s) {
             const std::string answer = Head("200 OK\r\nDate: " + std::string(kGoodDate));
             // The head is 56 bytes long, so it would take nearly a minute. Steady progress must
             // not stretch the total time-out of 1.5 s. The loop ends once the client has gone or
             // the server stops, which keeps the destructor's join short.
             for (char c : answer) {
                 if (!Server::SendAll(s, std::string_view(&c, 1)) || !server.Pause(1000)) {
                     return;
                 }
             }
         },
         false, "NET TIME: ERROR"},
        {"redirect loop",
         [](Server&, int s) {
             // Points back at the same server. The date is taken from the redirect answer itself.
             Server::SendAll(s,
                             Head("302 Found\r\nLocation: /\r\nDate: " + std::string(kGoodDate)));
         },
         true, "NET TIME: Sun"},
        {"never answers", [](Server& server, int s) { server.Stall(s); }, false, "NET TIME: ERROR"},
        {"endless body after the headers",
         [](Server& server, int s) {
             Server::SendAll(s, Head("200 OK\r\nDate: " + std::string(kGoodDate)));
             const std::string chunk(64 * 1024, 'x');
             // Ends when the client drops the connection or the server stops. The date must count
             // although the body never finishes.
             while (!server.Stopping() && Server::SendAll(s, chunk)) {
             }
         },
         true, "NET TIME: Sun"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server(c.behaviour);
        double wall = 0;
        // All cases share one world and its log. Without this mark, a line such as NET TIME: Sun
        // from an earlier case would satisfy a later one.
        const size_t logsBefore = _world.Logs().size();
        InternetTime::Result result = Run(server.Url("/time"), wall);
        EXPECT_EQ(result.dateLoaded, c.dateLoaded);
        if (c.dateLoaded) {
            EXPECT_EQ(result.dateTime.time_since_epoch().count(), kGoodInstant);
        } else {
            // A failed request must leave the earliest date, not a half-read one.
            EXPECT_EQ(result.dateTime, InternetTime::EarliestDate());
        }
        bool logged = false;
        for (size_t i = logsBefore; i < _world.Logs().size(); ++i) {
            logged = logged || _world.Logs()[i].message.find(c.logged) != std::string::npos;
        }
        EXPECT_TRUE(logged) << "no log line with \"" << c.logged << "\"";
        // Redirects are not followed: the loop is one request.
        EXPECT_EQ(server.Requests(), 1);
    }
}

TEST_F(InternetTimeLoopbackTest, AddressesThatReachNoHttpServerGiveNoDate) {
    // A port that nobody listens on, and two schemes that are not HTTP. Each must end as a plain
    // failure.
    for (const std::string& url :
         {"http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()) + "/",
          std::string("file:///etc/hostname"), std::string("ftp://127.0.0.1:9/")}) {
        double wall = 0;
        InternetTime::Result result = Run(url, wall);
        EXPECT_FALSE(result.dateLoaded) << url;
    }
    // One line for each of the three addresses, as they all ran in the same world.
    EXPECT_EQ(_world.CountLogged("NET TIME: ERROR"), 3);
}

TEST(InternetTimeTest, WithoutAnHttpClientThereIsNoDate) {
    Engine::Testing::TestWorld world;
    Platform::Services::SetHttp(nullptr);
    InternetTime::Result result;
    // Starts out true so that the check below proves the failed request reset it.
    result.dateLoaded = true;
    world.runtime().Spawn(InternetTime::GetNetTime("http://127.0.0.1:9/", result));
    world.Frames(2);
    EXPECT_FALSE(result.dateLoaded);
    EXPECT_TRUE(world.Logged("NET TIME: ERROR"));
}

TEST(InternetTimeTest, TheSimulatedWebGivesTheDeviceDateInALaterFrame) {
    Engine::Testing::TestWorld world;
    Platform::Sim::SimDevice device("/tmp");
    std::string error;
    ASSERT_TRUE(device.LoadProfile({{"clockStart", "1994-11-06T08:49:37"}}, error)) << error;
    Platform::Sim::SimWeb web(device);
    // Installed only after the fatal assertion above, so an early return cannot leave the service
    // pointing at a destroyed local.
    Platform::Services::SetHttp(&web);
    InternetTime::Result result;
    world.runtime().Spawn(InternetTime::GetNetTime("https://example.com/", result));
    // Spawning alone must not deliver the date, even though the simulated web needs no real
    // network.
    EXPECT_FALSE(result.dateLoaded);
    world.Frames(2);
    Platform::Services::SetHttp(nullptr);
    EXPECT_TRUE(result.dateLoaded);
    // The profile's clock start carries no zone, so this also requires it to be taken as UTC.
    EXPECT_EQ(result.dateTime.time_since_epoch().count(), kGoodInstant);
    EXPECT_TRUE(world.Logged("NET TIME: Sun, 06 Nov 1994 08:49:37 GMT"));
}

}  // namespace
}  // namespace Mirelworks::Calmline::Utility
