/*
 * Gives render tests a 64 x 64 offscreen renderer, cleared to black before each test, with helpers
 * to make plain textures, read pixels back and compare colours. Pixel reads the entire screen once
 * and keeps the copy, so a test that draws after its first Pixel call must call Reread before it
 * looks again.
 */
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/render/Renderer2D.h"

namespace Engine::Testing {

using Rgba = std::array<int, 4>;

/// A small offscreen screen to draw on and read back.
class HeadlessScreen : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = Renderer2D::CreateHeadless(64, 64);
        ASSERT_NE(renderer, nullptr);
        renderer->Clear(Color::Black());
    }
    Rgba Pixel(int x, int y) {
        if (x < 0 || y < 0 || x >= renderer->Width() || y >= renderer->Height()) {
            ADD_FAILURE() << "pixel (" << x << ", " << y << ") is off the screen";
            // Far outside 0 to 255, so a comparison with Near fails too for any tolerance below
            // 1000.
            return {-1000, -1000, -1000, -1000};
        }
        if (pixels.empty()) {
            pixels = renderer->ReadPixels();
        }
        // Rows follow each other without padding, four bytes to a pixel: (5, 2) starts at (2 * 64
        // + 5) * 4 = 532.
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * renderer->Width() + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    /// Forget the last read, after drawing more.
    void Reread() { pixels.clear(); }
    // The colour is stored as given whatever the mode, so for premultiplied texels the caller
    // multiplies first: half-covered white is {128, 128, 128, 128}.
    std::shared_ptr<Texture> Solid(int w, int h, Rgba c, AlphaMode mode = AlphaMode::Straight) {
        std::vector<uint8_t> texels(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < texels.size(); i += 4) {
            for (int k = 0; k < 4; ++k) {
                texels[i + k] = static_cast<uint8_t>(c[k]);
            }
        }
        return renderer->CreateTexture(w, h, mode, texels.data());
    }

    std::unique_ptr<Renderer2D> renderer;
    std::vector<uint8_t> pixels;
};

// Alpha is left out unless asked for, though the failure text prints it. The tolerance is
// inclusive and applies per channel: with 3, a value of 125 matches 128 and 124 does not.
inline ::testing::AssertionResult Near(const Rgba& actual, const Rgba& expected, int tolerance = 3,
                                       bool alpha = false) {
    for (int k = 0; k < (alpha ? 4 : 3); ++k) {
        if (std::abs(actual[k] - expected[k]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "got (" << actual[0] << ", " << actual[1] << ", " << actual[2] << ", "
                   << actual[3] << "), expected (" << expected[0] << ", " << expected[1] << ", "
                   << expected[2] << ", " << expected[3] << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace Engine::Testing
