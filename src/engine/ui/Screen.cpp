#include "engine/ui/Screen.h"

#include <algorithm>

namespace Engine {

namespace {
int gWidth = 1080;
int gHeight = 1920;
float gDensity = 1.0f;
}  // namespace

int Screen::Width() {
    return gWidth;
}

int Screen::Height() {
    return gHeight;
}

void Screen::SetSize(int width, int height) {
    gWidth = std::max(1, width);
    gHeight = std::max(1, height);
}

float Screen::DensityScale() {
    return gDensity;
}

void Screen::SetDensityScale(float scale) {
    gDensity = scale > 0 ? scale : 1.0f;
}

}  // namespace Engine
