/*
 * Drives the daily reward calendar through whole runs of the app: which days unlock, when the
 * popup or the failure toast appears, and what is stored. A test typically sets the simulated
 * clock or network, restarts the app, runs to the main menu and past the popup delay, then reads
 * the unlocked list, the top popup, the toast and the log. A reward falls due twelve hours after
 * the last stored date, and a run shows the calendar once. The time zone is pinned to UTC around
 * each test, because stored dates may lack an offset.
 */
#include "daily/DailyRewardService.h"

#include <cstdlib>
#include <ctime>

#include "catalogue/CategoryScreen.h"
#include "catalogue/SoundsHolder.h"
#include "connectivity/InternetConnectionMonitor.h"
#include "core/DataService.h"
#include "daily/DateTimeText.h"
#include "engine/core/ConfigAsset.h"
#include "engine/ui/TextLabel.h"
#include "localization/DLocalizationManager.h"
#include "tests/daily/DailyFixture.h"
#include "ui/UIService.h"

namespace Gigglewick::Testing {
namespace {

using Mirelworks::Calmline::Utility::DateTimeText;
using ProjectConstants::UIPopupType;
using ProjectConstants::UIScreenType;
using std::chrono::seconds;
using std::chrono::sys_seconds;

constexpr double kPopupOpenDelay = 1.0;  // authored in scenes/Main.json

class DailyRewardServiceTest : public DailyFixture {
protected:
    void SetUp() override {
        // Stored dates are local time: read them in a known zone.
        if (const char* tz = std::getenv("TZ")) {
            // Copied at once, since setenv may invalidate the pointer from getenv.
            _tz = tz;
        }
        setenv("TZ", "UTC", 1);
        tzset();
        // The base starts the app, so the zone has to be set before this call.
        DailyFixture::SetUp();
    }
    void TearDown() override {
        DailyFixture::TearDown();
        if (_tz.empty()) {
            unsetenv("TZ");
        } else {
            setenv("TZ", _tz.c_str(), 1);
        }
        tzset();
    }

    /// The top daily popup: the premium offer and the fail-connection popup of the screen-change
    /// rule are not this test's business.
    Velvik::Core::Services::UI::UIPopup* TopPopup() const {
        // The last match wins. Popups on their way out are skipped, so after Close() the result
        // can be null while the popup is still listed.
        Velvik::Core::Services::UI::UIPopup* top = nullptr;
        for (auto* popup : Ui().Popups().OpenedPopups()) {
            if (popup->PopupType() == UIPopupType::Daily && !popup->IsClosing()) {
                top = popup;
            }
        }
        return top;
    }
    // Gives an empty string when no toast is open or it has no label, so tests compare with "" to
    // show that none appeared.
    std::string ToastText() const {
        auto* toast = Ui().Toasts().OpenedToast();
        return toast && toast->Label() ? toast->Label()->GetText() : std::string();
    }
    // The main menu and then the popup delay: what a run shows of the calendar.
    void RunToMenuAndPastTheDelay() {
        WaitForMenu();
        Seconds(kPopupOpenDelay + 0.1);
    }
    // Leaves the menu and returns to it, which gives the run further screen changes, then waits
    // out the popup delay again.
    void OpenCategoryAndBack() {
        auto holder = Engine::ConfigAsset::Load<SoundsHolder>("catalogues/MainSounds.json");
        Ui().Screens().OpenScreen(std::make_shared<CategoryScreen::CategoryScreenOpenProperties>(
                                      holder->SoundCategories().front()),
                                  true, true);
        Seconds(0.5);
        ASSERT_TRUE(Ui().Screens().TryOpenPreviousScreen());
        Seconds(kPopupOpenDelay + 0.1);
    }
    std::string Text(const std::string& key) const {
        return DTools::DLocalizationManager::Instance().GetLocalText(key);
    }

private:
    std::string _tz;
};

TEST_F(DailyRewardServiceTest, TheFirstRunUnlocksDayOneAndShowsThePopupAfterTheDelay) {
    const auto days = DayKeys();
    ASSERT_EQ(days.size(), 7u);
    WaitForMenu();
    EXPECT_EQ(Unlocked(), std::vector<std::string>{days[0]});
    EXPECT_EQ(Daily().CurrentDate().time_since_epoch().count(), kStart);
    EXPECT_EQ(Data().Data().DailyData.LastRewardDate, "2026-03-06T08:00:00+00:00");
    EXPECT_TRUE(Data().Data().DailyData.WasShownFirstMenu);
    EXPECT_TRUE(world->Logged("NET TIME: Fri, 06 Mar 2026 08:00:00 GMT"));
    // No stored date counts as 0001-01-01: 719162 days to 1970-01-01 and 20518 more to 2026-03-06
    // make 739680.
    EXPECT_TRUE(
        world->Logged("Daily Reward Service\nCurrent Date: 2026-03-06T08:00:00+00:00\n"
                      "Last Reward Date: \nDays Left: 739680"));

    Seconds(kPopupOpenDelay - 0.1);
    EXPECT_EQ(TopPopup(), nullptr);
    Seconds(0.2);
    ASSERT_NE(TopPopup(), nullptr);
    EXPECT_EQ(TopPopup()->PopupType(), UIPopupType::Daily);
    EXPECT_EQ(ToastText(), "");

    // The unlock is saved at once: a restart reads it back.
    Restart();
    EXPECT_EQ(Unlocked(), std::vector<std::string>{days[0]});
}

TEST_F(DailyRewardServiceTest, TheNextDayOpensTwelveHoursAfterTheLastAndOnlyOncePerRun) {
    const auto days = DayKeys();
    RunToMenuAndPastTheDelay();
    ASSERT_EQ(Unlocked().size(), 1u);

    struct Step {
        const char* clock;  // moved before the restart
        size_t unlocked;    // days unlocked after the run's first screen change
        bool popup;
    };
    // The steps add up, as the device clock runs on across restarts: 11 h and 11 h 59 min are too
    // early, 12 h is due, and the last 12 h count from that second unlock. The seconds used by the
    // runs themselves must stay below the minute left after the second step.
    for (const Step& step : {Step{"+11h", 1, false}, Step{"+59m", 1, false}, Step{"+1m", 2, true},
                             Step{"+12h", 3, true}}) {
        SCOPED_TRACE(step.clock);
        Device("clock", step.clock);
        Restart();
        RunToMenuAndPastTheDelay();
        ASSERT_EQ(Unlocked().size(), step.unlocked);
        EXPECT_EQ(Unlocked().back(), days[step.unlocked - 1]);
        EXPECT_EQ(TopPopup() != nullptr, step.popup);
        EXPECT_EQ(ToastText(), "");
        if (step.popup) {
            // A closing popup no longer counts for TopPopup, so a null later means that no new one
            // opened.
            TopPopup()->Close();
            // Later screen changes of the run unlock and show nothing.
            OpenCategoryAndBack();
            EXPECT_EQ(Unlocked().size(), step.unlocked);
            EXPECT_EQ(TopPopup(), nullptr);
        }
    }
}

TEST_F(DailyRewardServiceTest, WithoutANetworkDateTheFirstScreenChangeShowsTheFailureToast) {
    struct Case {
        const char* key;
        const char* value;
    };
    for (const Case& c : {Case{"web.date", "missing"}, Case{"web.date", "garbled"},
                          Case{"web.date", "error"}, Case{"network", "offline"}}) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        Device(c.key, c.value);
        Restart();
        WaitForMenu();
        Seconds(kPopupOpenDelay - 0.1);
        EXPECT_EQ(ToastText(), "");
        Seconds(0.2);
        EXPECT_EQ(ToastText(), Text("daily_failed"));
        EXPECT_TRUE(world->Logged("NET TIME: ERROR"));
        EXPECT_EQ(TopPopup(), nullptr);
        // SetUp started the app but ran no frames, so nothing was unlocked before the first case.
        EXPECT_TRUE(Unlocked().empty());
        // Once shown, the calendar rests for the run.
        OpenCategoryAndBack();
        EXPECT_TRUE(Unlocked().empty());
        Device("web.date", "ok");
        Device("network", "online");
    }
}

TEST_F(DailyRewardServiceTest, DisconnectedAtAScreenChangeUnlocksAtALaterOne) {
    auto* monitor = InternetConnectionMonitoring::InternetConnectionMonitor::Instance();
    ASSERT_NE(monitor, nullptr);
    // The date and the monitor's first check arrive while online.
    Seconds(0.5);
    ASSERT_TRUE(Daily().DateLoaded());
    ASSERT_EQ(monitor->ConnectionState(), InternetConnectionMonitoring::ConnectionState::Connected);
    Device("network", "offline");
    monitor->ForceConnectionCheck({});
    Seconds(0.5);
    ASSERT_EQ(monitor->ConnectionState(),
              InternetConnectionMonitoring::ConnectionState::Disconnected);
    RunToMenuAndPastTheDelay();
    // The date is loaded but the connection is gone, so the change passes without unlock, popup or
    // toast and leaves the calendar open for a later one.
    EXPECT_TRUE(Unlocked().empty());
    EXPECT_EQ(TopPopup(), nullptr);
    EXPECT_EQ(ToastText(), "");

    Device("network", "online");
    monitor->ForceConnectionCheck({});
    Seconds(0.5);
    OpenCategoryAndBack();
    EXPECT_EQ(Unlocked(), std::vector<std::string>{DayKeys()[0]});
    ASSERT_NE(TopPopup(), nullptr);
}

TEST_F(DailyRewardServiceTest, StoredRewardDatesReadInTheFixedAndTheGeneralForms) {
    // The run's date is 2026-03-06 08:00:00 (UTC, also the local zone here).
    const auto days = DayKeys();
    struct Case {
        const char* stored;
        bool due;
    };
    for (const Case& c : {
             // Twelve hours before the run is 20:00 the day before. Exactly that is due; one hour
             // or one second later is not.
             Case{"2026-03-05T20:00:00+00:00", true},
             Case{"2026-03-05T21:00:00+00:00", false},
             Case{"2026-03-05T21:00:00+01:00", true},  // 20:00 UTC
             Case{"3/5/2026 8:00:00 PM", true},        // written by an older build
             Case{"3/5/2026 8:00:01 PM", false},
             Case{"05.03.2026 20:00:00", true},
             Case{"2026/03/05 21:00:00", false},
             Case{"3/7/2026 8:00:00 AM", false},  // a date ahead of the clock
             Case{"not a date", true},            // counts as the earliest date
             Case{"", true},
         }) {
        SCOPED_TRACE(c.stored);
        Device("clock", "2026-03-06T08:00:00");
        WriteSave(c.stored, {days[0]});
        RunToMenuAndPastTheDelay();
        EXPECT_EQ(Unlocked().size(), c.due ? 2u : 1u);
        EXPECT_EQ(TopPopup() != nullptr, c.due);
        // A due reward replaces the date with the run's own; otherwise the stored text stays as it
        // was, even in an old format.
        EXPECT_EQ(Data().Data().DailyData.LastRewardDate,
                  c.due ? DateTimeText::Write(Daily().CurrentDate()) : c.stored);
        EXPECT_TRUE(world->Logged(std::string("Last Reward Date: ") + c.stored + "\n"));
    }
}

TEST_F(DailyRewardServiceTest, WithEveryDayUnlockedNothingIsDueAndNothingShows) {
    // An empty date would be due by time alone, so it is the full list that holds the reward back.
    WriteSave("", DayKeys());
    RunToMenuAndPastTheDelay();
    EXPECT_EQ(Unlocked(), DayKeys());
    EXPECT_EQ(TopPopup(), nullptr);
    EXPECT_EQ(ToastText(), "");
    EXPECT_FALSE(Daily().NeedToUnlockNewReward());
}

TEST_F(DailyRewardServiceTest, LocalTimeTakesTheDeviceClockAndAsksNoServer) {
    UseServiceSettings({{"localTime", true}});
    Device("web.date", "error");
    Device("clock", "+3h");
    // Counted before the restart, so one request during the new run would show.
    const int requests = web->RequestCount();
    Restart();
    Frames(1);
    EXPECT_TRUE(Daily().DateLoaded());
    EXPECT_EQ(web->RequestCount(), requests);
    // The first start ran no frames, so the clock stands at exactly 3 h past kStart; one frame
    // adds less than a second.
    EXPECT_EQ(Daily().CurrentDate().time_since_epoch().count(), kStart + 3 * 3600);
    RunToMenuAndPastTheDelay();
    EXPECT_EQ(Unlocked(), std::vector<std::string>{DayKeys()[0]});
    EXPECT_FALSE(world->Logged("NET TIME"));
}

TEST_F(DailyRewardServiceTest, OpenAllSoundsUnlocksTheRestInOrderAndSaysSo) {
    const auto days = DayKeys();
    RunToMenuAndPastTheDelay();
    // A category from outside the calendar, placed between day one and the rest, must keep its
    // place.
    Unlocked().push_back("category_farmanimals");
    Daily().OpenAllSounds();
    std::vector<std::string> expected = {days[0], "category_farmanimals"};
    expected.insert(expected.end(), days.begin() + 1, days.end());
    EXPECT_EQ(Unlocked(), expected);
    EXPECT_EQ(ToastText(), "All daily unlocked, restart game or menu screen");
    Restart();
    EXPECT_EQ(Unlocked(), expected);
}

}  // namespace
}  // namespace Gigglewick::Testing
