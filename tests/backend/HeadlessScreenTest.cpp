/*
 * Renders a small UI into an offscreen renderer, captures it to a PNG and reads the pixels back to
 * see what was drawn. A box is moved between the last frame and the capture, so its place in the
 * picture tells whether the capture used the current layout or the one of that frame. A second
 * case checks that a UI bound to no renderer is refused and leaves no file.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/backend/headless/HeadlessScreen.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UIRenderer.h"
#include "tests/support/TestWorld.h"

namespace Engine::Testing {
namespace {

// A capture draws the state of now, without a frame: a change made after the last frame shows.
TEST(HeadlessScreenTest, CaptureDrawsTheCurrentStateWithoutAFrame) {
    auto screen = HeadlessScreen::Create(64, 32);
    ASSERT_TRUE(screen);
    EXPECT_EQ(Screen::Width(), 64);
    EXPECT_EQ(Screen::Height(), 32);
    TestWorld world;
    UIRenderer ui(world.runtime(), &screen->Renderer());
    ui.SetClearColor(Color::Black());

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* box = GameObject::Create("Box", canvas);
    auto* rt = box->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {0.5f, 1});  // the left half
    // With no extra size the box fills exactly the area between its anchors.
    rt->SetSizeDelta({0, 0});
    box->AddComponent<Image>()->SetColor({1, 0, 0, 1});
    // Lays the box out on the left, so a capture that reused this layout would fail the pixel
    // checks below.
    world.Frames(1);

    // Moved to the right half after the last frame.
    rt->SetAnchors({0.5f, 0}, {1, 1});
    const auto dir = std::filesystem::temp_directory_path() /
                     ("gw_headless_screen_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "shot.png";
    ASSERT_TRUE(screen->Capture(ui, path.string()));

    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // A PNG may load in another pixel layout; converting to RGBA32 fixes four bytes per pixel with
    // red first.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    auto pixel = [&](int x, int y) {
        // Steps by pitch, since a surface row may be padded beyond width * 4 bytes.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        return row + x * 4;
    };
    EXPECT_EQ(rgba->w, 64);
    // The halves meet at x = 32, so 8 and 56 lie well inside each; black clear colour means red 0.
    EXPECT_EQ(pixel(8, 16)[0], 0) << "the left half is empty now";
    EXPECT_EQ(pixel(56, 16)[0], 255) << "the box is on the right";
    SDL_FreeSurface(rgba);
    // The picture is kept after a failure for inspection.
    if (!::testing::Test::HasFailure()) {
        std::filesystem::remove_all(dir);
    }
}

TEST(HeadlessScreenTest, CaptureRefusesAUiDrawingElsewhere) {
    auto screen = HeadlessScreen::Create(16, 16);
    ASSERT_TRUE(screen);
    TestWorld world;
    UIRenderer layoutOnly(world.runtime(), nullptr);
    EXPECT_FALSE(screen->Capture(layoutOnly, "never-written.png"));
    EXPECT_FALSE(std::filesystem::exists("never-written.png"));
}

}  // namespace
}  // namespace Engine::Testing
