/*
 * Builds a function that copies chosen rectangles of the back buffer to an X11 window. For checks
 * the renderer, the window system, the GL entry points, the rasteriser and the extension in turn,
 * and gives back an empty function at the first that does not fit. Builds without SDL's X11 driver
 * get the empty function every time.
 */
#include "engine/backend/sdl/GlxPartialPresent.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>
#include <string>

namespace Engine {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

bool Contains(const char* text, const char* word) {
    return text && std::strstr(text, word) != nullptr;
}

bool WholeWord(const char* list, const char* word) {
    // Padding both sides with spaces lets a name match only as a whole entry, so a longer name
    // that starts the same way is not taken for it. A null list counts as empty.
    const std::string padded = std::string(" ") + (list ? list : "") + " ";
    return padded.find(std::string(" ") + word + " ") != std::string::npos;
}

}  // namespace

Renderer2D::PartialPresenter GlxPartialPresent::For(Renderer2D& renderer) {
    SDL_RendererInfo info;
    if (renderer.IsHeadless() || !renderer.Window() ||
        SDL_GetRendererInfo(renderer.Native(), &info) != 0 || std::strcmp(info.name, "opengl")) {
        return {};
    }
    SDL_SysWMinfo wm;
    // SDL reads this version to know the struct's layout and fails the query if it is not filled
    // in.
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(renderer.Window(), &wm) || wm.subsystem != SDL_SYSWM_X11) {
        return {};
    }
    // The renderer's context is current on this thread once it has been made.
    using GetString = const unsigned char* (*)(unsigned);
    using QueryExtensions = const char* (*)(Display*, int);
    using CopySubBuffer = void (*)(Display*, Window, int, int, int, int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    auto queryExtensions =
        reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto copy = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    if (!getString || !queryExtensions || !copy) {
        return {};
    }
    const char* name = reinterpret_cast<const char*>(getString(kGlRenderer));
    if (!Contains(name, "llvmpipe") && !Contains(name, "softpipe") && !Contains(name, "swrast")) {
        return {};
    }
    Display* display = wm.info.x11.display;
    // A non-null entry point does not prove support, as GLX may return one for a function it
    // cannot serve; the extension string decides.
    if (!WholeWord(queryExtensions(display, DefaultScreen(display)), "GLX_MESA_copy_sub_buffer")) {
        return {};
    }
    const Window window = wm.info.x11.window;
    Renderer2D* screen = &renderer;
    // The function holds the renderer's address and the raw display and window, so it must not be
    // called after they are gone. Height is read at each call and so follows a resize.
    return [display, window, copy, screen](const std::vector<RectInt>& rects) {
        // GL counts rows from the bottom.
        const int height = screen->Height();
        for (const RectInt& r : rects) {
            if (!r.Empty()) {
                // With a height of 960, a rectangle at y 100 that is 50 high has its lower edge at
                // 960 - 100 - 50 = 810.
                copy(display, window, r.x, height - r.y - r.h, r.w, r.h);
            }
        }
    };
}

#else

Renderer2D::PartialPresenter GlxPartialPresent::For(Renderer2D&) {
    return {};
}

#endif

}  // namespace Engine
