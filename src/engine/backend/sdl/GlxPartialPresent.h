#pragma once

#include "engine/render/Renderer2D.h"

namespace Engine {

/// Mesa's software OpenGL on X presents a frame by copying the whole back buffer into the
/// window, 60 times a second, however little changed. Its GLX_MESA_copy_sub_buffer copies just
/// a few rectangles and leaves the back buffer alone, so damage-only frames can show only what
/// they drew. Software rasterisers only: a GPU driver presents cheaply and in step with the
/// display, which sub-buffer copies are not.
class GlxPartialPresent {
public:
    /// A presenter for the window of `renderer`, or an empty function where its window is not
    /// on X, its renderer is not OpenGL on a software rasteriser, or the extension is missing.
    static Renderer2D::PartialPresenter For(Renderer2D& renderer);
};

}  // namespace Engine
