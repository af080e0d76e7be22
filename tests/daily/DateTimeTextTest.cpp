/*
 * Checks that DateTimeText writes an instant as local time with its offset, and reads back both
 * that form and several regional ones. The fixture replaces the process-wide TZ for each test and
 * puts the old state back afterwards. Expected instants come from Utc, whose arithmetic does not
 * consult the time zone, so a zone mistake cannot cancel itself out.
 */
#include "daily/DateTimeText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace Mirelworks::Calmline::Utility {
namespace {

using namespace std::chrono;

// Central European time with its summer rule, spelled out so no zone database is needed:
// local dates must not read as UTC.
class DateTimeTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) {
            // Copied at once, since the setenv below may invalidate the pointer that getenv
            // returned.
            _saved = tz;
            _had = true;
        }
        // POSIX counts the offset westwards, so CET-1 is one hour ahead of UTC. Summer time runs
        // from the last Sunday of March to the last Sunday of October. The tzset call must follow
        // for the C library to pick up the change.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    void TearDown() override {
        if (_had) {
            setenv("TZ", _saved.c_str(), 1);
        } else {
            // An unset TZ is not the same as an empty one, so the variable is removed rather than
            // set to an empty string.
            unsetenv("TZ");
        }
        tzset();
    }
    static long long Utc(int y, unsigned m, unsigned d, int h, int min, int s) {
        return (sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min} + seconds{s})
            .time_since_epoch()
            .count();
    }

private:
    std::string _saved;
    bool _had = false;
};

TEST_F(DateTimeTextTest, TheFixedFormReadsBackAsTheSameInstant) {
    // The two October instants lie on either side of the clock change at 01:00 UTC. Both are 02:30
    // local, first at +02:00 and then at +01:00, so only the written offset tells them apart.
    for (long long instant : {Utc(2026, 3, 6, 19, 49, 37), Utc(2026, 7, 1, 0, 0, 0),
                              Utc(2026, 10, 25, 0, 30, 0), Utc(2026, 10, 25, 1, 30, 0)}) {
        const std::string text = DateTimeText::Write(sys_seconds{seconds{instant}});
        auto back = DateTimeText::Read(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(back->time_since_epoch().count(), instant) << text;
    }
    EXPECT_EQ(DateTimeText::Write(sys_seconds{seconds{Utc(2026, 3, 6, 19, 49, 37)}}),
              "2026-03-06T20:49:37+01:00");
    EXPECT_EQ(DateTimeText::Write(sys_seconds{seconds{Utc(2026, 7, 1, 0, 0, 0)}}),
              "2026-07-01T02:00:00+02:00");
}

TEST_F(DateTimeTextTest, TextsInTheGeneralFormOfOlderBuildsStillRead) {
    const long long evening = Utc(2026, 3, 6, 19, 49, 37);  // 20:49:37 local
    struct Case {
        const char* text;
        bool dayFirst;
        long long instant;  // -1: not a date
    };
    // Texts without a zone are local: 12:00:00 AM on 6 March is 23:00 UTC on 5 March. The flag
    // settles only ambiguous slash dates: 13/03 can only be day first and reads so even with the
    // flag off, while 13/13 fits neither order.
    for (const Case& c : {
             Case{"3/6/2026 8:49:37 PM", false, evening},  // en-US
             Case{"3/6/2026 8:49:37 PM", true, evening},   // AM/PM is month first anyway
             Case{"03/06/2026 20:49:37", false, evening},  // invariant
             Case{"06/03/2026 20:49:37", true, evening},   // pt-BR
             Case{"13/03/2026 20:49:37", false, Utc(2026, 3, 13, 19, 49, 37)},
             Case{"06.03.2026 20:49:37", false, evening},  // ru-RU, de-DE
             Case{"2026/03/06 20:49:37", false, evening},  // ja-JP
             Case{"2026/3/6 20:49:37", false, evening},    // zh-CN
             Case{"2026-03-06T19:49:37Z", false, evening},
             Case{"2026-03-06T20:49:37", false, evening},
             Case{"3/6/2026 12:00:00 AM", false, Utc(2026, 3, 5, 23, 0, 0)},
             Case{"3/6/2026 12:00:00 PM", false, Utc(2026, 3, 6, 11, 0, 0)},
             Case{"7/1/2026 1:00:00 AM", false, Utc(2026, 6, 30, 23, 0, 0)},  // summer time
             Case{"3/6/2026", false, Utc(2026, 3, 5, 23, 0, 0)},
             Case{"", false, -1},
             Case{"not a date", false, -1},
             Case{"2/30/2026 1:00:00 PM", false, -1},
             Case{"3/6/2026 13:00:00 PM", false, -1},
             Case{"3/6/2026 8:61:00 PM", false, -1},
             Case{"13/13/2026 10:00:00", false, -1},
             Case{"3/6/26 8:49:37 PM", false, -1},
             Case{"2026-03-06T20:49:37+25:00", false, -1},
             Case{"3/6/2026 8:49:37 PM extra", false, -1},
             Case{"0001-01-01T00:00:00+05:00", false, -1},  // before the earliest date
         }) {
        auto read = DateTimeText::Read(c.text, c.dayFirst);
        // Any negative instant means refusal, so a valid date before 1970 cannot be listed in this
        // table.
        if (c.instant < 0) {
            EXPECT_FALSE(read.has_value()) << c.text;
        } else {
            ASSERT_TRUE(read.has_value()) << c.text;
            EXPECT_EQ(read->time_since_epoch().count(), c.instant) << c.text;
        }
    }
}

}  // namespace
}  // namespace Mirelworks::Calmline::Utility
