#pragma once

namespace Engine {

/// Screen-pixel distances from each edge that the system keeps for itself (a notch, a
/// rounded corner, the gesture bar); the app's UI is laid out inside them.
struct ScreenInsets {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;

    bool operator==(const ScreenInsets&) const = default;
};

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
    /// Dots per inch of the screen (160 until told otherwise: one pixel per density-independent
    /// unit).
    static float Dpi();
    static void SetDpi(float dpi);
    /// The safe area's insets; zero where the system reports none (a desktop window). Each
    /// is clamped to the screen, so the safe area never turns inside out.
    static ScreenInsets SafeAreaInsets();
    static void SetSafeAreaInsets(ScreenInsets insets);
};

}  // namespace Engine
