#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ads/AdmobBannerController.h"
#include "ads/AdmobBannerOffset.h"
#include "ads/AdmobController.h"
#include "ads/AdsStaticData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Screen.h"
#include "tests/ads/AdsFixture.h"

namespace Ads::Testing {
namespace {

int Count(const Platform::Sim::SimAdsSdk& sdk, const std::string& call) {
    int n = 0;
    for (const auto& c : sdk.Calls()) {
        n += c.find(call) != std::string::npos;
    }
    return n;
}

/// A canvas of 1920 layout units high (the app's UI root) holding the banner's background and
/// a root that gives the banner its zone, on a screen of the case's size and density.
class BannerZoneTest : public AdsFixture {
protected:
    void TearDown() override {
        AdsFixture::TearDown();
        Engine::Screen::SetDpi(160);
        Engine::Screen::SetSafeAreaInsets({});
    }
    void Phone(int width, int height, float dpi) {
        Engine::Screen::SetSize(width, height);
        Engine::Screen::SetDpi(dpi);
    }
    /// The ad controller initialised, its banner requested.
    void StartAds() {
        StartScene("TestAds");
        Frames(1);
        Controller()->ManualInitialization();
        ASSERT_TRUE(RunUntil([&] { return Controller()->IsBannerInitialized(); }, 3));
    }
    void MakeZone() {
        ASSERT_FALSE(HasFatalFailure());
        zone = Engine::Prefab::Instantiate("templates/TestBannerZone.json", nullptr);
        ASSERT_NE(zone, nullptr);
        Frames(2);
    }
    bool BannerLoaded() {
        return RunUntil([&] { return Controller()->BannerController()->AdBannerHeight() > 0; }, 8);
    }
    Engine::RectTransform& Rect(const std::string& path) const {
        return *zone->Find(path)->GetComponent<Engine::RectTransform>();
    }
    /// How much shorter the content root is than its parent, in canvas units.
    float ContentCut() const { return -Rect("Screens").SizeDelta().y; }
    float BackHeight() const { return Rect("BannerZone/BannerBack").SizeDelta().y; }
    AdmobBannerOffset& Offset() const {
        return *zone->Find("Screens")->GetComponent<AdmobBannerOffset>();
    }
    /// The simulated banner's strip in screen pixels from the bottom: {bottom, height}.
    std::array<float, 2> BannerStrip() const {
        Engine::Canvas::ForceUpdateCanvases();
        Engine::GameObject* strip =
            Engine::Runtime::Current().FindObject("BannerAd")->Find("SafeArea/Strip");
        std::array<Engine::Vector3, 4> corners;
        strip->GetComponent<Engine::RectTransform>()->GetWorldCorners(corners);
        return {corners[0].y, corners[1].y - corners[0].y};
    }

    Engine::GameObject* zone = nullptr;
};

struct ZoneCase {
    const char* name;
    int width, height;
    float dpi;
    float defaultZone;   // canvas units, before the banner's height is known
    float bannerPixels;  // what the simulated adaptive banner measures
    float loadedZone;    // canvas units once it loaded
    float zoneAt168;     // after heights 168 then 126 were reported
};

class BannerZoneCases : public BannerZoneTest, public ::testing::WithParamInterface<ZoneCase> {};

// 50 dp at 480 dpi is 150 px; a canvas as tall in units as in pixels gives 150 x 1.15 = 172.5.
// Half the pixels for the same 1920 units: each pixel is two units.
INSTANTIATE_TEST_SUITE_P(
    Screens, BannerZoneCases,
    ::testing::Values(ZoneCase{"Phone480", 1080, 1920, 480, 172.5f, 162, 186.3f, 193.2f},
                      ZoneCase{"HalfScale240", 540, 960, 240, 172.5f, 81, 186.3f, 386.4f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(BannerZoneCases, TheZoneStartsAtTheDefaultAndKeepsTheLargestHeightReported) {
    const ZoneCase& c = GetParam();
    Phone(c.width, c.height, c.dpi);
    Device("ads.latency", "2");
    StartAds();
    MakeZone();
    EXPECT_NEAR(ContentCut(), c.defaultZone, 0.01);
    EXPECT_NEAR(BackHeight(), c.defaultZone, 0.01);

    ASSERT_TRUE(BannerLoaded());
    Frames(1);
    EXPECT_EQ(Controller()->BannerController()->AdBannerHeight(), c.bannerPixels);
    EXPECT_NEAR(ContentCut(), c.loadedZone, 0.01);
    EXPECT_NEAR(BackHeight(), c.loadedZone, 0.01);
    // The SDK draws the banner at the bottom, as high as it measures.
    const auto strip = BannerStrip();
    EXPECT_NEAR(strip[0], 0, 0.5);
    EXPECT_NEAR(strip[1], c.bannerPixels, 0.5);

    // 126 after 168: the event carries 126, but the stored 168 still sizes the zone.
    Controller()->BannerController()->SetAdBannerHeight(168);
    Controller()->BannerController()->SetAdBannerHeight(126);
    EXPECT_NEAR(ContentCut(), c.zoneAt168, 0.01);
    EXPECT_NEAR(BackHeight(), c.zoneAt168, 0.01);
}

TEST_F(BannerZoneTest, DisablingAdsAfterTheLoadRemovesTheBannerAndGivesTheZoneBack) {
    Phone(1080, 1920, 480);
    StartAds();
    MakeZone();
    ASSERT_TRUE(BannerLoaded());
    Frames(1);
    ASSERT_NE(world->runtime().FindObject("BannerAd"), nullptr);
    ASSERT_GT(ContentCut(), 0);

    AdsStaticData::DisableAds();
    Frames(1);
    EXPECT_EQ(Count(*ads, "ads banner hide"), 1);
    EXPECT_EQ(Count(*ads, "ads banner destroy"), 1);
    EXPECT_EQ(world->runtime().FindObject("BannerAd"), nullptr);
    EXPECT_FALSE(zone->Find("BannerZone/BannerBack")->ActiveSelf());
    EXPECT_EQ(ContentCut(), 0);
    EXPECT_EQ(BackHeight(), 0);
    // A later report (a reconnection, a safe-area refresh) keeps the zone closed.
    Controller()->ForceUpdateBannerZone(200);
    EXPECT_EQ(ContentCut(), 0);
}

TEST_F(BannerZoneTest, InsetsKeepTheContentAndTheBannerInsideTheSafeArea) {
    Phone(1080, 1920, 480);
    StartAds();
    MakeZone();
    ASSERT_TRUE(BannerLoaded());
    Frames(1);

    Device("insets", "90,120");
    Frames(1);
    auto& screens = Rect("Screens");
    EXPECT_FLOAT_EQ(screens.AnchorMin().y, 120.0f / 1920);
    EXPECT_FLOAT_EQ(screens.AnchorMax().y, 1 - 90.0f / 1920);
    EXPECT_EQ(Offset().SizeSafeArea(), 120);
    // The banner (162 px) is taller than the inset: it still decides the zone, above the inset.
    EXPECT_NEAR(ContentCut(), 186.3, 0.01);
    EXPECT_NEAR(BannerStrip()[0], 120, 0.5);

    // An inset taller than the banner takes over.
    Device("insets", "0,300");
    Frames(1);
    EXPECT_NEAR(ContentCut(), 345, 0.01);
    EXPECT_NEAR(BackHeight(), 345, 0.01);

    Device("insets", "0,0");
    Frames(1);
    EXPECT_FLOAT_EQ(screens.AnchorMin().y, 0);
    EXPECT_NEAR(ContentCut(), 186.3, 0.01);

    std::string error;
    for (const char* bad : {"120", "a,b", "-1,5", "10,5000", ""}) {
        EXPECT_FALSE(device->Apply("insets", bad, error)) << bad;
    }
}

TEST_F(BannerZoneTest, OnAHalfScaleCanvasAnInsetCountsInPixelsLikeTheBanner) {
    Phone(540, 960, 480);
    StartAds();
    MakeZone();
    ASSERT_TRUE(BannerLoaded());
    Frames(1);
    const float banner = Controller()->BannerController()->AdBannerHeight();
    Device("insets", "0,200");
    Frames(1);
    EXPECT_EQ(Offset().SizeSafeArea(), 200);
    EXPECT_EQ(Offset().AdBannerHeight(), 400);
    // 200 px is two pixels of height per unit here: 400 units of inset x 1.15.
    ASSERT_LT(banner, 200);
    EXPECT_NEAR(ContentCut(), 200 * 2 * 1.15, 0.01);
}

TEST_F(BannerZoneTest, WithoutAControllerTheZoneTakesTheDefaultHeightInPixels) {
    Phone(540, 960, 480);
    StartScene("TestNext");
    MakeZone();
    // 150 px unconverted, although the canvas has two units a pixel.
    EXPECT_EQ(ContentCut(), 150);
    EXPECT_EQ(BackHeight(), 150);
    EXPECT_TRUE(world->Logged("SET IMAGE SIZE: 50"));
}

}  // namespace
}  // namespace Ads::Testing
