/*
 * Checks that a simulated web request is done at once, carries a date header chosen by the
 * web.date key, and fails when the key says error or the connection callback reports offline. One
 * SimWeb serves the entire table, so each case sets the key before it calls Get.
 */
#include "platform/sim/SimWeb.h"

#include <gtest/gtest.h>

#include "platform/sim/SimDevice.h"
#include "tests/support/TestWorld.h"

namespace Platform::Sim {
namespace {

TEST(SimWebTest, AnswersFromTheDeviceClockAsTheKeySays) {
    Engine::Testing::TestWorld world;
    SimDevice device("/tmp");
    std::string error;
    // The start time is read as UTC, and no frame is stepped afterwards, so the first case expects
    // this very second back as GMT.
    ASSERT_TRUE(device.LoadProfile({{"clockStart", "1994-11-06T08:49:37"}}, error)) << error;
    bool online = true;
    // The flag is captured by reference, so flipping it later takes this same SimWeb offline.
    SimWeb web(device, [&online] { return online; });
    struct Case {
        const char* key;  // web.date value; null: go offline
        bool ok;
        const char* date;  // the date header; null: none
    };
    for (const Case& c :
         {Case{"ok", true, "Sun, 06 Nov 1994 08:49:37 GMT"}, Case{"missing", true, nullptr},
          Case{"garbled", true, "sometime after lunch"}, Case{"error", false, nullptr},
          Case{nullptr, false, nullptr}}) {
        if (c.key) {
            ASSERT_TRUE(device.Apply("web.date", c.key, error)) << error;
        } else {
            ASSERT_TRUE(device.Apply("web.date", "ok", error));
            // Nothing sets the flag back, so the null case has to stay last. The key is put back
            // to ok first, which leaves the lost connection as the only reason to fail.
            online = false;
        }
        auto request = web.Get("https://example.com/", {});
        ASSERT_TRUE(request->Done());
        const HttpResponse& response = request->Response();
        EXPECT_EQ(response.ok, c.ok) << (c.key ? c.key : "offline");
        const std::string* date = response.Header("DATE");
        if (c.date) {
            ASSERT_NE(date, nullptr) << c.key;
            EXPECT_EQ(*date, c.date);
        } else {
            EXPECT_EQ(date, nullptr) << (c.key ? c.key : "offline");
        }
    }
    EXPECT_FALSE(device.Apply("web.date", "sometimes", error));
    EXPECT_NE(error.find("web.date is ok, missing, garbled or error"), std::string::npos);
}

}  // namespace
}  // namespace Platform::Sim
