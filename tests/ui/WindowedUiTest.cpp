#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>

#include "engine/render/Renderer2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiFixture.h"

namespace Engine::Testing {
namespace {

// The same small canvas drawn in a real window (accelerated renderer) and offscreen: both
// pictures agree where the window's renderer has no reason to differ. Needs a display (run
// under xvfb-run); skipped without one.
class WindowedUiTest : public ::testing::Test {
protected:
    static std::vector<uint8_t> DrawCanvas(std::unique_ptr<Renderer2D> renderer) {
        Input::Reset();
        TestWorld world;
        UIRenderer ui(world.runtime(), renderer.get());
        ui.SetPresent(false);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        auto place = [&](const std::string& name, Vector2 pos, Vector2 size) {
            GameObject* go = GameObject::Create(name, canvas);
            auto* rt = go->AddComponent<RectTransform>();
            rt->SetAnchoredPosition(pos);
            rt->SetSizeDelta(size);
            return go;
        };
        place("Back", {0, 0}, {64, 48})->AddComponent<Image>()->SetColor({0.2f, 0.3f, 0.8f, 1});
        auto* timer = place("Timer", {-16, 0}, {24, 24})->AddComponent<Image>();
        timer->SetImageType(Image::ImageType::Filled);
        timer->SetFillOrigin(2);
        timer->SetFillAmount(0.5f);
        auto* label = place("Label", {14, 0}, {30, 20})->AddComponent<Text>();
        label->SetText("Hi");
        label->SetFontSize(14);
        world.Frames(1);
        EXPECT_TRUE(ui.DrawFrame());
        return renderer->ReadPixels();
    }
};

TEST_F(WindowedUiTest, WindowAndOffscreenDrawTheSameCanvas) {
    if (!std::getenv("DISPLAY")) {
        GTEST_SKIP() << "no display";
    }
    // Mesa would keep its shader cache in the home folder.
    ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    auto window = Renderer2D::CreateWindowed("ui test", 64, 48, false);
    if (!window || window->Width() != 64 || window->Height() != 48) {
        GTEST_SKIP() << "no window of the asked size";
    }
    const auto windowed = DrawCanvas(std::move(window));
    Screen::SetSize(64, 48);
    const auto offscreen = DrawCanvas(Renderer2D::CreateHeadless(64, 48));
    ASSERT_EQ(windowed.size(), offscreen.size());
    auto at = [](const std::vector<uint8_t>& p, int x, int y) {
        const uint8_t* q = &p[(static_cast<size_t>(y) * 64 + x) * 4];
        return std::array<int, 3>{q[0], q[1], q[2]};
    };
    // Inside the swept half (right of the timer's centre), outside it, and the background.
    for (auto [x, y] : {std::pair{20, 20}, std::pair{10, 20}, std::pair{2, 2}, std::pair{60, 44}}) {
        const auto a = at(windowed, x, y), b = at(offscreen, x, y);
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(a[c], b[c], 3) << "pixel " << x << ", " << y;
        }
    }
    // The label put some light pixels on the blue.
    int lit = 0;
    for (int y = 14; y < 34; ++y) {
        for (int x = 31; x < 61; ++x) {
            lit += at(windowed, x, y)[0] > 150 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 5);
}

}  // namespace
}  // namespace Engine::Testing
