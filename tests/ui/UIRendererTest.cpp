/*
 * Draws small scenes on a headless 64 x 48 renderer and compares single pixels. SetUp lays a red
 * background over the whole canvas, so red means that nothing else was drawn at that point. One
 * test loads the PNG of a requested capture; others call DrawFrame and read the renderer's pixels
 * back. Many sample points sit in pairs on either side of an edge, which catches a shift of a
 * single pixel.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Shadow.h"
#include "tests/ui/UiFixture.h"

namespace Engine::Testing {
namespace {

using Rgba = std::array<int, 4>;

class UIRendererTest : public UiFixture {
protected:
    void SetUp() override {
        // Created before the fixture's own set-up, which then runs with this renderer in place.
        renderer = Renderer2D::CreateHeadless(64, 48);
        ASSERT_NE(renderer, nullptr);
        UiFixture::SetUp();
        canvas = MakeCanvas("Canvas");
        // Stretched anchors without a size delta cover the canvas whatever its size. It is the
        // first child, so images added to the same canvas later are drawn over it.
        Image* back = AddImage("Back", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        back->SetColor({1, 0, 0, 1});
    }
    Image* AddImage(const std::string& name, GameObject* parent, Vector2 amin, Vector2 amax,
                    Vector2 pivot, Vector2 pos, Vector2 size) {
        RectTransform* rt = MakeRect(name, parent, amin, amax, pivot, pos, size);
        return rt->GetGameObject().AddComponent<Image>();
    }
    static Rgba PixelOf(SDL_Surface* s, int x, int y) {
        Uint8 r, g, b, a;
        // Rows are pitch bytes apart, which may be more than the width times the pixel size.
        const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        Uint32 value = 0;
        // Copies just one pixel's bytes. A loaded PNG may have 3 bytes per pixel, and reading a
        // Uint32 in place could be misaligned or run past the last pixel.
        std::memcpy(&value, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
        SDL_GetRGBA(value, s->format, &r, &g, &b, &a);
        return {r, g, b, a};
    }
    // The tolerance takes up rounding in blending: a quarter of green over red is exactly (191.25,
    // 63.75, 0).
    static ::testing::AssertionResult Near(Rgba got, Rgba want, int tolerance = 2) {
        for (int i = 0; i < 4; ++i) {
            if (std::abs(got[i] - want[i]) > tolerance) {
                return ::testing::AssertionFailure()
                       << "got (" << got[0] << ", " << got[1] << ", " << got[2] << ", " << got[3]
                       << "), expected (" << want[0] << ", " << want[1] << ", " << want[2] << ", "
                       << want[3] << ")";
            }
        }
        return ::testing::AssertionSuccess();
    }
    GameObject* canvas = nullptr;
};

TEST_F(UIRendererTest, ScreenshotShowsLayersGroupsAndMasksWherePlaced) {
    // A blue 16 x 8 box pinned to the top-left corner.
    AddImage("Corner", canvas, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {16, 8})->SetColor({0, 0, 1, 1});
    // Green at a quarter opacity through two half-opaque groups, bottom-right.
    RectTransform* outer = MakeRect("Outer", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    outer->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    RectTransform* inner =
        MakeRect("Inner", &outer->GetGameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    inner->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    // Pinned to the bottom-right, it covers x 44 to 63 and y 28 to 47. Its own colour is opaque;
    // the group alphas multiply to 0.25, so red keeps 0.75 * 255 = 191 and green adds 64.
    AddImage("Faint", &inner->GetGameObject(), {1, 0}, {1, 0}, {1, 0}, {0, 0}, {20, 20})
        ->SetColor({0, 1, 0, 1});
    // A white square twice as big as its 10 x 10 clipping viewport in the middle.
    RectTransform* viewport = MakeBox("Viewport", canvas, {0, 0}, {10, 10});
    viewport->GetGameObject().AddComponent<RectMask2D>();
    // Unclipped, the square would cover x 22 to 41 and y 14 to 33. The viewport leaves x 27 to 36
    // and y 19 to 28, which the samples below test at the edges.
    AddImage("Clipped", &viewport->GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
             {0, 0}, {20, 20});
    // A second canvas below the first by sort order: hidden under the red background.
    GameObject* under = MakeCanvas("Under", -1);
    AddImage("Hidden", under, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->SetColor({1, 1, 0, 1});

    const std::string path =
        (std::filesystem::temp_directory_path() / "gw_ui_screenshot_test.png").string();
    // A file left by an earlier run could otherwise be loaded in place of this capture.
    std::filesystem::remove(path);
    bool written = false;
    // The callback writes to a local by reference, so it has to run before the test ends; the
    // assertion after the frame shows that it has.
    ui->RequestCapture(path, [&](bool ok) { written = ok; });
    world->Frames(1);
    ASSERT_TRUE(written);

    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    EXPECT_EQ(shot->w, 64);
    EXPECT_EQ(shot->h, 48);
    EXPECT_TRUE(Near(PixelOf(shot, 0, 0), {0, 0, 255, 255}));
    // The corner box covers x 0 to 15 and y 0 to 7. This is its last pixel, and the next two
    // samples are its neighbours to the right and below.
    EXPECT_TRUE(Near(PixelOf(shot, 15, 7), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(PixelOf(shot, 16, 7), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(PixelOf(shot, 15, 8), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(PixelOf(shot, 63, 47), {191, 64, 0, 255})) << "alpha 0.5 x 0.5 over red";
    EXPECT_TRUE(Near(PixelOf(shot, 44, 28), {191, 64, 0, 255}));
    EXPECT_TRUE(Near(PixelOf(shot, 43, 47), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(PixelOf(shot, 27, 19), {255, 255, 255, 255})) << "inside the viewport";
    EXPECT_TRUE(Near(PixelOf(shot, 36, 28), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(PixelOf(shot, 26, 24), {255, 0, 0, 255})) << "clipped away";
    EXPECT_TRUE(Near(PixelOf(shot, 37, 24), {255, 0, 0, 255}));
    // IMG_Load hands the surface over to the caller, who has to free it.
    SDL_FreeSurface(shot);
    std::filesystem::remove(path);
}

TEST_F(UIRendererTest, HeadlessFramesDrawOnlyWhenACaptureAsks) {
    world->Frames(3);
    EXPECT_EQ(ui->LastDrawn(), 0);
    EXPECT_EQ(renderer->Stats().drawCalls, 0);
    ui->RequestCapture((std::filesystem::temp_directory_path() / "gw_ui_capture.png").string());
    world->Frames(1);
    // The background is the only graphic in this scene, hence 1.
    EXPECT_EQ(ui->LastDrawn(), 1);
    std::filesystem::remove(std::filesystem::temp_directory_path() / "gw_ui_capture.png");
}

TEST_F(UIRendererTest, FilledImageShowsItsShare) {
    Image* bar = AddImage("Bar", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    bar->SetColor({0, 0, 1, 1});
    bar->SetImageType(Image::ImageType::Filled);
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    bar->SetFillAmount(0.25f);
    ASSERT_TRUE(ui->DrawFrame());
    auto pixels = renderer->ReadPixels();
    // Takes four bytes per pixel in rows of 64 without padding. pixels is captured by reference,
    // so the same lambda reads the second frame once it is assigned.
    auto at = [&](int x, int y) {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * 64 + x) * 4];
        return Rgba{p[0], p[1], p[2], p[3]};
    };
    // A quarter of 64 is 16, so columns 0 to 15 are filled and 16 is the first left red.
    EXPECT_TRUE(Near(at(15, 20), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(at(16, 20), {255, 0, 0, 255}));

    // A clock sweep of a quarter from the top, clockwise: the upper-right quadrant.
    bar->SetFillMethod(Image::FillMethod::Radial360);
    bar->SetFillOrigin(2);
    ASSERT_TRUE(ui->DrawFrame());
    pixels = renderer->ReadPixels();
    // The fill amount is still 0.25. The upper right is filled, the upper left and lower right are
    // not, which rules out a sweep in the other direction or past a quarter.
    EXPECT_TRUE(Near(at(50, 8), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(at(14, 8), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(at(50, 40), {255, 0, 0, 255}));
}

TEST_F(UIRendererTest, RawImageShowsCpuPixelsAndItsUvRect) {
    // A 2 x 1 premultiplied buffer: green on the left, half-transparent blue on the right.
    const uint8_t pixels[] = {0, 255, 0, 255, 0, 0, 128, 128};
    RectTransform* rt = MakeRect("Icon", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* raw = rt->GetGameObject().AddComponent<RawImage>();
    // Premultiplied means the colour already includes alpha: 128 blue at alpha 128 is full blue at
    // half opacity. Taken as straight alpha, it would be scaled a second time and show up near 64
    // instead of 128.
    raw->SetPixels(2, 1, pixels, AlphaMode::Premultiplied, 1);
    ASSERT_TRUE(ui->DrawFrame());
    auto shot = renderer->ReadPixels();
    auto at = [&](int x, int y) {
        const uint8_t* p = &shot[(static_cast<size_t>(y) * 64 + x) * 4];
        return Rgba{p[0], p[1], p[2], p[3]};
    };
    // The two texels are stretched over 64 columns and meet at 32. Columns 10 and 50 lie well away
    // from that seam, where filtering could mix them.
    EXPECT_TRUE(Near(at(10, 20), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(at(50, 20), {127, 0, 128, 255}, 3)) << "blue at half over red";
    raw->SetUvRect({0.5f, 0, 0.5f, 1});  // the right texel only
    ASSERT_TRUE(ui->DrawFrame());
    shot = renderer->ReadPixels();
    // This point was green before, so the change shows that the new UV rectangle was used.
    EXPECT_TRUE(Near(at(10, 20), {127, 0, 128, 255}, 3));
}

TEST_F(UIRendererTest, DropShadowDrawsBeneathAtItsOffset) {
    // Positions are y up, so -10 from the top-left anchor is 10 pixels down. The card covers x 10
    // to 29 and y 10 to 19.
    Image* card = AddImage("Card", canvas, {0, 1}, {0, 1}, {0, 1}, {10, -10}, {20, 10});
    card->SetColor({1, 1, 1, 1});
    auto* shadow = card->GetGameObject().AddComponent<Shadow>();
    shadow->SetEffectColor({0, 0, 0, 1});
    shadow->SetEffectDistance({4, -2});  // right and down
    ASSERT_TRUE(ui->DrawFrame());
    auto pixels = renderer->ReadPixels();
    auto at = [&](int x, int y) {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * 64 + x) * 4];
        return Rgba{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(Near(at(10, 10), {255, 255, 255, 255})) << "the card on top";
    EXPECT_TRUE(Near(at(29, 19), {255, 255, 255, 255}));
    // Moved 4 right and 2 down, the shadow covers x 14 to 33 and y 12 to 21. This point is past
    // the card but still in the shadow; (33, 22) is one row below it and shows the background.
    EXPECT_TRUE(Near(at(32, 21), {0, 0, 0, 255})) << "the shadow shows past the card";
    EXPECT_TRUE(Near(at(33, 22), {255, 0, 0, 255}));
    Graphic* hit = events->Raycast({32, 21});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetGameObject().Name(), "Back") << "a shadow takes no pointer";
}

}  // namespace
}  // namespace Engine::Testing
