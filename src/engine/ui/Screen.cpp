/*
 * Holds the process-wide screen metrics that layout code polls; setters replace unusable sizes and
 * scales, while insets are corrected on each read.
 */
#include "engine/ui/Screen.h"

#include <algorithm>

namespace Engine {

namespace {
int gWidth = 1080;
int gHeight = 1920;
float gDensity = 1.0f;
float gDpi = 160.0f;
ScreenInsets gInsets;
}  // namespace

int Screen::Width() {
    return gWidth;
}

int Screen::Height() {
    return gHeight;
}

void Screen::SetSize(int width, int height) {
    // At least one pixel each way, so code such as SafeArea can divide by the size.
    gWidth = std::max(1, width);
    gHeight = std::max(1, height);
}

float Screen::DensityScale() {
    return gDensity;
}

void Screen::SetDensityScale(float scale) {
    gDensity = scale > 0 ? scale : 1.0f;
}

float Screen::Dpi() {
    return gDpi;
}

void Screen::SetDpi(float dpi) {
    gDpi = dpi > 0 ? dpi : 160.0f;
}

ScreenInsets Screen::SafeAreaInsets() {
    // Clamped on reading, so a resize after the insets were set cannot leave them too large.
    ScreenInsets in = gInsets;
    in.top = std::clamp(in.top, 0, gHeight);
    // Top takes its share first: at height 1920, top 1000 and bottom 1200 give a bottom of 920.
    in.bottom = std::clamp(in.bottom, 0, gHeight - in.top);
    in.left = std::clamp(in.left, 0, gWidth);
    in.right = std::clamp(in.right, 0, gWidth - in.left);
    return in;
}

void Screen::SetSafeAreaInsets(ScreenInsets insets) {
    gInsets = insets;
}

}  // namespace Engine
