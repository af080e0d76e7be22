#pragma once

namespace Engine {

/// The size of the screen the UI is laid out for, in pixels. The backend (or the renderer)
/// sets it; headless tests set it directly. Portrait 1080 x 1920 until told otherwise.
class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
    /// Pixels per UI "point" of the device (1 on a desktop); scales the drag threshold.
    static float DensityScale();
    static void SetDensityScale(float scale);
};

}  // namespace Engine
